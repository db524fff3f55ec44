// The About window (see Unit_About_program.h).
#include "about/Unit_About_program.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include "shared/platform.h"
#include "shared/schematics.h"
#include "velmora/config.h"
#include "shared/web_link.h"

namespace {

// Builds the modal About dialog by hand at fixed pixel positions and keeps its clock running. The
// constructor sets up the frame, then adds the texts, the link, the clock and the closing
// pictures, and starts the timer last, because a tick writes into the clock label and needs it to
// exist. Clicks come through a small label subclass that calls a stored function, which leads on
// to the window's public click handlers. The site address comes from one configuration constant,
// shown shortened but opened in full.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A label that reports a left click.
class ClickLabel : public QLabel {
 public:
  // `onClick` has to hold a callable: the release handler calls it without a test, and calling an
  // empty std::function throws.
  ClickLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {}

 protected:
  // Acting on the release lets the user change their mind: press, drag off the label, let go, and
  // nothing happens. Both rect() and position() are in the label's own coordinates, so they
  // compare directly.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// The families are tried in order, so a system without the first takes the next. The size is in
// pixels to suit the fixed pixel layout.
QFont TimesFont(int px, bool bold = false, bool underline = false) {
  QFont f;
  f.setFamilies({"Times New Roman", "Liberation Serif", "DejaVu Serif"});
  f.setPixelSize(px);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// `parent` owns the box. The scroll bar stays visible even for short texts, so the width left for
// wrapping does not depend on the length of the text.
QPlainTextEdit* Memo(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(place);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setPlainText(text);
  return memo;
}

// The address as shown: without the scheme and the final slash.
QString ShownAddress(const QString& url) {
  QString s = url;
  for (const char* scheme : {"https://", "http://"})
    if (s.startsWith(scheme)) s = s.mid(static_cast<int>(strlen(scheme)));
  // One slash is cut from the end; slashes inside a path stay.
  if (s.endsWith('/')) s.chop(1);
  return s;
}

// The locale's long time format, hours to seconds, without a time zone.
QString LongTime(const QTime& t) {
  // In Qt's time formats "t" stands for the time zone. Taking it out of "HH:mm:ss t" leaves a
  // space at the end, which trimmed() removes.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove('t');
  return QLocale().toString(t, format.trimmed());
}

}  // namespace

// One element is one line of the box. A sentence too long for a line goes on in the next element,
// and a leading space marks where a paragraph begins.
QStringList SystemRequirementsLines() {
  return {
      " Системные требования.",
      " Рекомендуемые требования к оборудованию.",
      " Компьютер с процессором семейств Intel® Pentium® / Celeron® или совместимым с ними ",
      "процессором, тактовая частота которого составляет не менее 200 МГц, или более мощным.",
      " Оперативная память: 32 Мбайт.",
      " Свободное место на диске: 2 Мбайт.",
      " Видеоплата и монитор с разрешением не менее 800 x 600 точек.",
      " Клавиатура, мышь или другое указательное устройство.",
      "",
      " Рекомендуемые требования к системному программному обеспечению.",
      " Операционная система Microsoft Windows© 98 Second Edition, Microsoft Windows© Millennium, ",
      "Windows© 2000 Professional, Windows© XP Home Edition, Windows© XP Professional, Windows© ",
      "2003 Server, Windows© Vista Starter, Windows© Vista Home Basic, Windows© Vista Home Premium, ",
      "Windows© Vista Business, Windows© Vista Enterprise, Windows© Vista Ultimate.",
      " Так как программа имеет русскоязычный интерфейс, операционная система должна ",
      "обеспечивать необходимую языковую поддержку.",
  };
}

// Neighbouring literals without a comma between them merge into one element, so the long
// description is a single paragraph that the box wraps. A comma put inside it would break the line
// there.
QString AboutText() {
  return QStringList{
      " Velmora — расчёт параметрических стабилизаторов напряжения.",
      " Программа рассчитывает однокаскадный и двухкаскадный стабилизаторы на полупроводниковых "
      "стабилитронах и стабилизатор на газоразрядном стабилитроне: по заданному номинальному напряжению "
      "нагрузки или по заданному входному напряжению она находит сопротивления и мощности балластных "
      "резисторов, пределы напряжения на нагрузке с учётом температурного дрейфа стабилитронов, "
      "потребляемый ток, мощность источника питания, КПД и коэффициент стабилизации. Исходные данные и "
      "результаты расчёта можно сохранить в текстовый файл.",
      " Версия " + Q(velmora::config::kVersion) + ".",
      " Web site: " + ShownAddress(Q(velmora::config::kSiteUrl)),
  }.join('\n');
}

namespace {

// The window's fixed layout, in pixels: two text boxes above, the site's
// address under them, the clock between the two closing pictures below.
constexpr QSize kWindowSize(537, 342);
// The box ends at 8 + 98 = 106, six pixels above the next one at 112.
constexpr QRect kAboutTextPlace(8, 8, 522, 98);
constexpr QRect kRequirementsPlace(8, 112, 522, 130);
// Centred: 168 + 201 = 369, which leaves 168 of the window's 537 on the right too.
constexpr QRect kLinkPlace(168, 248, 201, 20);
// Centred as well: 200 + 137 = 337, with 200 left on the right.
constexpr QRect kClockPlace(200, 288, 137, 33);
// Puts the middle of the pictures level with the clock's: 280 + 49 / 2 and 288 + 33 / 2 are both
// 304.5.
constexpr int kClosingImagesTop = 280;
constexpr int kClosingImageSide = 49;
constexpr int kLinkFontPx = 16;
constexpr int kClockFontPx = 27;
constexpr int kClockTickMs = 1000;  // the clock shows seconds

}  // namespace

TAbout_program::TAbout_program(Platform& platform, QWidget* parent) : QDialog(parent), platform_(platform) {
  SetUpFrame();
  QPlainTextEdit* memo1 = Memo(this, "About_program_Memo1", kAboutTextPlace, AboutText());
  QPlainTextEdit* memo2 =
      Memo(this, "About_program_Memo2", kRequirementsPlace, SystemRequirementsLines().join('\n'));
  QLabel* link = AddSiteLink();
  AddClock();
  AddClosingImages();
  // Tab order follows creation by default, which would put the link after both boxes; these two
  // calls move it between them.
  setTabOrder(memo1, link);
  setTabOrder(link, memo2);
  StartClock();
  // Without a screen the window keeps its default place. The size is already fixed by SetUpFrame,
  // so subtracting the window's own centre gives the top left corner.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// A modal white dialog of fixed size with a sunken bevel round it.
void TAbout_program::SetUpFrame() {
  setObjectName("About_program");
  setWindowTitle("О программе");
  setWindowIcon(AboutIcon());
  // This replaces the whole set of flags, so a button not named here, such as maximise, is not
  // asked for.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWindowSize);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Made before the other children, so it lies beneath them: siblings stack in order of creation,
  // and a frame of the full window size on top would take their clicks.
  auto* bevel = new QFrame(this);
  bevel->setObjectName("About_program_Bevel1");
  bevel->setGeometry(QRect(QPoint(0, 0), kWindowSize));
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// The author's site, underlined in blue; a click opens it.
QLabel* TAbout_program::AddSiteLink() {
  auto* link = new ClickLabel(this, [this] { About_program_StaticText1Click(); });
  link->setObjectName("About_program_StaticText1");
  link->setGeometry(kLinkPlace);
  link->setText(ShownAddress(Q(velmora::config::kSiteUrl)));
  link->setAlignment(Qt::AlignCenter);
  link->setFont(TimesFont(kLinkFontPx, true, true));
  QPalette linkPal = link->palette();
  linkPal.setColor(QPalette::WindowText, Qt::blue);
  link->setPalette(linkPal);
  link->setCursor(Qt::PointingHandCursor);
  link->setToolTip("Посетить сайт автора");
  // A QLabel takes no focus by default, and the tab order set in the constructor would then pass
  // over the link.
  link->setFocusPolicy(Qt::TabFocus);
  return link;
}

void TAbout_program::AddClock() {
  // The word given here stays on screen until the first tick, about a second after the start.
  clock_ = new QLabel("Время", this);
  clock_->setObjectName("About_program_StaticText2");
  clock_->setGeometry(kClockPlace);
  clock_->setAlignment(Qt::AlignCenter);
  clock_->setFont(TimesFont(kClockFontPx));
  QPalette clockPal = clock_->palette();
  clockPal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  clockPal.setColor(QPalette::Window, Qt::white);
  clock_->setPalette(clockPal);
  clock_->setAutoFillBackground(true);
  clock_->setCursor(Qt::CrossCursor);
  clock_->setToolTip("Системное время");
}

// Two pictures, either side of the clock; a click on either closes the window.
void TAbout_program::AddClosingImages() {
  const struct {
    const char* name;
    int x;
    void (TAbout_program::*handler)();
  } closers[] = {{"About_program_Image1", 136, &TAbout_program::About_program_Image1Click},
                 {"About_program_Image2", 352, &TAbout_program::About_program_Image2Click}};
  for (const auto& c : closers) {
    // The handler is copied into the lambda because `c` refers to a local array that is gone by
    // the time of a click.
    auto* image = new ClickLabel(this, [this, h = c.handler] { (this->*h)(); });
    image->setObjectName(c.name);
    image->setGeometry(c.x, kClosingImagesTop, kClosingImageSide, kClosingImageSide);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(CloseImage(devicePixelRatioF()));
    image->setCursor(Qt::PointingHandCursor);
    image->setToolTip("Закрыть окно");
  }
}

void TAbout_program::StartClock() {
  timer_ = new QTimer(this);
  timer_->setObjectName("About_program_Timer1");
  timer_->setInterval(kClockTickMs);
  // The timer is a child of the dialog and is destroyed with it, so no tick can reach a deleted
  // window.
  connect(timer_, &QTimer::timeout, this, &TAbout_program::About_program_Timer1Timer);
  timer_->start();
}

// The time is read afresh at each tick, so late ticks do not add up to an error.
void TAbout_program::About_program_Timer1Timer() { clock_->setText(LongTime(QTime::currentTime())); }

// Closes with the result Rejected, as the Esc key does.
void TAbout_program::About_program_Image1Click() { reject(); }

void TAbout_program::About_program_Image2Click() { reject(); }

void TAbout_program::About_program_StaticText1Click() {
  // The full address is used here, since QUrl needs the scheme that the label leaves out.
  OpenWebAddress(platform_, this, QUrl(Q(velmora::config::kSiteUrl)));
}
