// Build tool: renders the program's SVG icon at the given sizes, either into
// a C++ header of premultiplied ARGB pixels (the window's icon, so that the
// program needs no SVG renderer at run time) or into PNG files laid out as
// the desktop's hicolor icon theme wants them. The SVG stays the icon's one
// drawing.
//
//   velmora_render_icon ICON.svg OUT.h SIDE...
//   velmora_render_icon --png ICON.svg THEME_DIR SIDE...   THEME_DIR/NxN/apps/ICON.png
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

QImage Render(QSvgRenderer& svg, int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  return image;
}

int WritePngs(const char* program, QSvgRenderer& svg, const QString& svgName, const QString& themeDir, char** sides,
              int count) {
  const QString name = QFileInfo(svgName).completeBaseName() + QStringLiteral(".png");
  for (int i = 0; i < count; ++i) {
    const int side = std::atoi(sides[i]);
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(side);
    // Straight (not premultiplied) alpha is what PNG stores.
    const QImage image = Render(svg, side).convertToFormat(QImage::Format_ARGB32);
    if (side <= 0 || !QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + name, "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s/%s\n", program, qPrintable(dir), qPrintable(name));
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool png = argc > 1 && QByteArrayView(argv[1]) == "--png";
  const int first = png ? 2 : 1;
  if (argc < first + 3) {
    std::fprintf(stderr, "usage: %s ICON.svg OUT.h SIDE...\n       %s --png ICON.svg THEME_DIR SIDE...\n", argv[0],
                 argv[0]);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[first]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[first]);
    return 1;
  }
  if (png)
    return WritePngs(argv[0], svg, QString::fromLocal8Bit(argv[first]), QString::fromLocal8Bit(argv[first + 1]),
                     argv + first + 2, argc - first - 2);
  QByteArray out =
      "// Generated from the program's SVG icon by velmora_render_icon; do not edit.\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace velmora::icon {\n\n";
  QByteArray table = "struct Image {\n  int side;\n  const std::uint32_t* pixels;  // premultiplied ARGB, row by row\n};\n\n"
                     "inline constexpr Image kImages[] = {\n";
  for (int i = 3; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    const QImage image = Render(svg, side);
    out += "inline constexpr std::uint32_t kPixels" + QByteArray::number(side) + "[] = {";
    for (int y = 0; y < side; ++y) {
      const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
      for (int x = 0; x < side; ++x)
        out += ((y * side + x) % 8 ? " 0x" : "\n    0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') + ",";
    }
    out += "\n};\n\n";
    table += "    {" + QByteArray::number(side) + ", kPixels" + QByteArray::number(side) + "},\n";
  }
  out += table + "};\n\n}  // namespace velmora::icon\n";

  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
