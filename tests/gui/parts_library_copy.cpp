// Another running copy of the program's parts library for the window tests:
// opens the library window on the given file and adds the named parts one
// save at a time, as a user would. Every message the window shows goes to
// standard output, one per block ending with a line "---".
//   parts_library_copy FILE [NAME...]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

#include "parts_library/parts_library_dialog.h"
#include "fake_platform.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  FakePlatform platform;
  QString name;
  platform.dialogScript = [&name](QDialog& d) {
    d.findChild<QLineEdit*>("part")->setText(name);
    d.findChild<QLineEdit*>("uz_nom_V")->setText("8");
    d.accept();
    return d.result() == QDialog::Accepted;
  };
  {
    PartsLibraryDialog library(platform, QString::fromLocal8Bit(argv[1]));
    for (int k = 2; k < argc; ++k) {
      name = QString::fromLocal8Bit(argv[k]);
      library.AddClick();
    }
  }
  for (const FakePlatform::Message& m : platform.messages) std::printf("%s\n---\n", m.text.toUtf8().constData());
  return 0;
}
