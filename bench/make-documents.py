#!/usr/bin/env python3
"""Makes a tree of documents for `vistrel-bench content`: make-documents.py FOLDER [COUNT].

COUNT readable candidates (default 720) of mixed formats: PDFs of several pages, docx, rtf and plain
text of several kinds, plus files that are never read directly (odt, png). About one document in twenty
holds the word "zefiro"; modification times are spread over a year.
"""
import io
import os
import random
import sys
import time
import zipfile

WORDS = ('il la di che un per con non una sono come anche questo report annual budget meeting project '
         'contratto fattura relazione bilancio verbale progetto cliente ordine consegna analisi risultato '
         'sistema rete server database utente documento pagina capitolo sezione tabella figura nota '
         'the and of to in is that for with on as by this from data value model index search').split()


def sentence(rng, words):
    return ' '.join(rng.choice(WORDS) for _ in range(words)).capitalize() + '.'


def paragraphs(rng, count, needle):
    texts = [' '.join(sentence(rng, rng.randint(8, 18)) for _ in range(rng.randint(3, 7))) for _ in range(count)]
    if needle:
        texts[rng.randrange(count)] += ' Il vento zefiro soffia.'
    return texts


def pdf(pages):
    objects = ['<< /Type /Catalog /Pages 2 0 R >>',
               '<< /Type /Pages /Kids [%s] /Count %d >>' % (' '.join('%d 0 R' % (4 + 2 * i) for i in range(len(pages))),
                                                           len(pages)),
               '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>']
    for i, lines in enumerate(pages):
        body = 'BT /F1 10 Tf 12 TL 50 800 Td ' + ' '.join(
            '(%s) Tj T*' % line.replace('\\', '\\\\').replace('(', '\\(').replace(')', '\\)') for line in lines) + ' ET'
        objects.append('<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> '
                       '/Contents %d 0 R >>' % (5 + 2 * i))
        objects.append('<< /Length %d >>\nstream\n%s\nendstream' % (len(body), body))
    out = '%PDF-1.4\n'
    offsets = []
    for number, obj in enumerate(objects, 1):
        offsets.append(len(out))
        out += '%d 0 obj\n%s\nendobj\n' % (number, obj)
    xref = len(out)
    out += 'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    out += ''.join('%010d 00000 n \n' % offset for offset in offsets)
    out += 'trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
    return out.encode('latin-1')


def wrap(text, width=90):
    lines, line = [], ''
    for word in text.split():
        if len(line) + len(word) + 1 > width:
            lines.append(line)
            line = ''
        line = (line + ' ' + word).strip()
    return lines + [line] if line else lines


def make_pdf(rng, needle):
    texts = paragraphs(rng, rng.randint(6, 24), needle)
    lines = [line for text in texts for line in wrap(text) + ['']]
    return pdf([lines[i:i + 60] for i in range(0, len(lines), 60)])


def make_docx(rng, needle):
    body = ''.join('<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % text
                   for text in paragraphs(rng, rng.randint(10, 40), needle))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('[Content_Types].xml', '<Types/>')
        archive.writestr('word/document.xml', '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w='
                         '"http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>%s</w:body>'
                         '</w:document>' % body)
    return buffer.getvalue()


def make_odt(rng, needle):
    body = ''.join('<text:p>%s</text:p>' % text for text in paragraphs(rng, rng.randint(10, 40), needle))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('mimetype', 'application/vnd.oasis.opendocument.text')
        archive.writestr('content.xml', '<office:document-content><office:body><office:text>%s</office:text>'
                         '</office:body></office:document-content>' % body)
    return buffer.getvalue()


def make_rtf(rng, needle):
    body = '\\par\n'.join(paragraphs(rng, rng.randint(10, 40), needle))
    return ('{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 %s}'
            % body).encode('latin-1')


def make_plain(rng, needle):
    return '\n\n'.join(paragraphs(rng, rng.randint(5, 60), needle)).encode()


FORMATS = [('pdf', make_pdf, 0.34), ('docx', make_docx, 0.22), ('rtf', make_rtf, 0.14), ('txt', make_plain, 0.1),
           ('md', make_plain, 0.06), ('html', make_plain, 0.05), ('json', make_plain, 0.03), ('py', make_plain, 0.03),
           ('log', make_plain, 0.03)]


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 720
    rng = random.Random(7)
    now = time.time()
    made = 0
    for index in range(count):
        ext, make, _ = rng.choices(FORMATS, weights=[weight for _, _, weight in FORMATS])[0]
        sub = os.path.join(folder, 'area%02d' % (index % 12), 'year%d' % (2020 + index % 5))
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, 'document%04d.%s' % (index, ext))
        with open(path, 'wb') as out:
            out.write(make(rng, rng.random() < 0.05))
        stamp = now - rng.uniform(0, 365 * 86400)
        os.utime(path, (stamp, stamp))
        made += 1
    for index in range(count // 8):
        sub = os.path.join(folder, 'other')
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, 'note%03d.odt' % index), 'wb') as out:
            out.write(make_odt(rng, index % 10 == 0))
        with open(os.path.join(sub, 'picture%03d.png' % index), 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n' + os.urandom(2048))
    print('%d readable candidates under %s' % (made, folder))


if __name__ == '__main__':
    main()
