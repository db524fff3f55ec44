// On a screen at twice the pixel density (this test runs with
// QT_SCALE_FACTOR=2) the drawings are made at the screen's pixels, not
// scaled up from pictures of the nominal size.
#include <QPainter>
#include <QtTest>

#include "main_window/Unit_Base_window.h"
#include "fake_platform.h"
#include "gui_test_main.h"
#include "shared/schematics.h"

class HighDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIsDoubled() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

  void menuGlyphsAreDrawnAtTheScreensPixels() {
    for (Glyph g : {Glyph::Play, Glyph::Floppy, Glyph::HelpSphere, Glyph::Globe}) {
      const QIcon icon = MenuGlyph(g);
      const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
      QCOMPARE(sharp.deviceIndependentSize(), QSizeF(16, 16));
      QCOMPARE(sharp.size(), QSize(32, 32));
      const QImage upscaled = icon.pixmap(QSize(16, 16), 1.0).toImage().scaled(32, 32).convertToFormat(
          QImage::Format_ARGB32_Premultiplied);
      QVERIFY(sharp.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) != upscaled);
    }
  }

  void windowIconComesInSizesForBothDensities() {
    const QList<QSize> sizes = ApplicationIcon().availableSizes();
    for (QSize s : {QSize(16, 16), QSize(32, 32), QSize(64, 64)}) QVERIFY(sizes.contains(s));
    // The centre of the icon is the Zener's white triangle, not transparent.
    const QImage image = ApplicationIcon().pixmap(QSize(32, 32), 1.0).toImage();
    QCOMPARE(qAlpha(image.pixel(16, 18)), 255);
  }

  void closePictureHasTheScreensPixels() {
    const QPixmap pm = CloseImage(2.0);
    QCOMPARE(pm.size(), QSize(86, 86));
    QCOMPARE(pm.deviceIndependentSize(), QSizeF(43, 43));
  }

  void schematicsArePaintedAtTheScreensPixels() {
    FakePlatform platform;
    TBase_window w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* image = w.Control("Image1");
    const QPixmap grabbed = image->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    QCOMPARE(grabbed.size(), image->size() * 2);
    // The same drawing made at the doubled density on the same background,
    // not the nominal-size drawing scaled up.
    const auto drawn = [&](qreal ratio) {
      QImage picture(image->size() * ratio, QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(ratio);
      picture.fill(image->palette().color(QPalette::Window));
      QPainter p(&picture);
      const QSize size = SchematicSize("Image1");
      p.translate((image->width() - size.width()) / 2, (image->height() - size.height()) / 2);
      PaintSchematic(p, "Image1");
      return picture;
    };
    const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, drawn(2.0));
    QVERIFY(shown != drawn(1.0).scaled(shown.size()));
  }
};

VELMORA_GUI_TEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"
