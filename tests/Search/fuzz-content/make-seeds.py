#!/usr/bin/env python3
"""Writes starting inputs for the RTF and docx/odt fuzzers: make-seeds.py rtf|zipxml FOLDER."""
import io
import os
import sys
import zipfile

DOCX_BODY = ('<?xml version="1.0"?><w:document xmlns:w="w"><w:body><w:p><w:r><w:t xml:space="preserve">a b'
             '</w:t><w:tab/><w:br/></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc>'
             '</w:tr></w:tbl></w:body></w:document>')
ODT_BODY = ('<?xml version="1.0"?><office:document-content><office:body><office:text><text:h>t</text:h><text:p>'
            'x<text:s text:c="3"/>y<text:tab/><text:line-break/><office:annotation><text:p>n</text:p>'
            '</office:annotation></text:p></office:text></office:body></office:document-content>')
RTF = [
    r'{\fonttbl{\f0 Arial;}}\f0 Hello \b bold\b0\par next}',
    r"\ansi\ansicpg1252 caf\'e9 \uc1\u8364?{\*\generator x;}{\field{\*\fldinst A}{\fldrslt B}}}",
    r"\ansicpg932 \'82\'a0 \bin3 abc \tab\line\emdash\~\{\}\\}",
    r'{{{{ unbalanced \uc2\u-3913\'80\'80',
]


def package(parts):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts:
            archive.writestr(name, text)
    return buffer.getvalue()


def main():
    kind, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    if kind == 'rtf':
        seeds = [text.encode('latin-1') for text in RTF]
    else:
        seeds = [b'\x00' + package([('word/document.xml', DOCX_BODY)]),
                 b'\x00' + package([('mimetype', 'application/vnd.oasis.opendocument.text'),
                                    ('content.xml', ODT_BODY)]),
                 b'\x01' + DOCX_BODY.encode(), b'\x02' + ODT_BODY.encode()]
    for index, seed in enumerate(seeds):
        with open(os.path.join(folder, f'seed{index}'), 'wb') as out:
            out.write(seed)


if __name__ == '__main__':
    main()
