// The hot key's modifier rule and its absence off X11.
#include "App/GlobalHotKeyManager.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xproto.h>

using vistrel::GlobalHotKeyManager;

// The rule is checked as a pure function on modifier masks, so it needs no X server. The
// registration test uses the shared manager instead.
class GlobalHotKeyManagerTests : public QObject {
    Q_OBJECT
  private slots:
    void modifierRule_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("triggers");
        // Each value is cast to int because QFETCH needs the exact type of its column, and the
        // masks are enumerators.
        QTest::newRow("alt") << int(XCB_MOD_MASK_1) << true;
        QTest::newRow("alt with numlock") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_2) << true;
        QTest::newRow("alt with capslock") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK) << true;
        // NumLock and CapsLock are ignored: 8 | 16 | 2 = 26 triggers just as a plain 8 does.
        QTest::newRow("alt with both locks")
            << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK) << true;
        // An X event's state carries pointer buttons above the eight modifier bits, so this is 8 |
        // 256 = 264 and still counts as Alt alone.
        QTest::newRow("alt while a button is held") << (int(XCB_MOD_MASK_1) | int(XCB_BUTTON_MASK_1)) << true;
        QTest::newRow("no modifier") << 0 << false;
        QTest::newRow("numlock alone") << int(XCB_MOD_MASK_2) << false;
        // One further real modifier is enough to refuse: 8 | 1 = 9.
        QTest::newRow("shift alt") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT) << false;
        QTest::newRow("ctrl alt") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL) << false;
        QTest::newRow("super alt") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_4) << false;
        QTest::newRow("altgr alt") << int(XCB_MOD_MASK_1 | XCB_MOD_MASK_5) << false;
        QTest::newRow("ctrl alone") << int(XCB_MOD_MASK_CONTROL) << false;
    }
    void modifierRule() {
        QFETCH(int, state);
        QFETCH(bool, triggers);
        QCOMPARE(GlobalHotKeyManager::isAltAlone(uint16_t(state)), triggers);
    }

    // Another platform than X11 has no key grabs: nothing is registered and nothing fails.
    void withoutX11NothingIsRegistered() {
        // A precondition for the rest: with an X server the grab could succeed.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        GlobalHotKeyManager& manager = GlobalHotKeyManager::shared();
        QVERIFY(!manager.registerAltSpace());
        QVERIFY(!manager.isRegistered());
        // A failed attempt leaves no state behind, so the second one fails in the same way.
        QVERIFY(!manager.registerAltSpace());
        manager.unregister();
        QVERIFY(!manager.isRegistered());
    }
};

QTEST_MAIN(GlobalHotKeyManagerTests)
#include "GlobalHotKeyManagerTests.moc"
