// Build tool: renders the program's SVG icon at the given sizes into a C++
// header of premultiplied ARGB pixels. The SVG stays the icon's one drawing,
// and the program needs no SVG renderer at run time.
//
//   velmora_render_icon ICON.svg OUT.h SIDE...
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.svg OUT.h SIDE...\n", argv[0]);
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  QByteArray out =
      "// Generated from the program's SVG icon by velmora_render_icon; do not edit.\n"
      "#pragma once\n\n#include <cstdint>\n\nnamespace velmora::icon {\n\n";
  QByteArray table = "struct Image {\n  int side;\n  const std::uint32_t* pixels;  // premultiplied ARGB, row by row\n};\n\n"
                     "inline constexpr Image kImages[] = {\n";
  for (int i = 3; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter);
    }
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
