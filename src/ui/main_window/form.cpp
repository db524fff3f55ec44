// The control table of the main window and the builder that reads it.
#include "main_window/form.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

#include "calc/calculation_info.h"
#include "numbers/numbers.h"
#include "shared/schematics.h"

namespace {

using K = ControlKind;

// A rounded rectangle with a thin black outline: the highlight frames and
// the panels under the schematics.
class RoundedShape : public QWidget {
 public:
  RoundedShape(QWidget* parent, QColor fill) : QWidget(parent), fill_(fill) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Under a dark theme the panel keeps its hue at the theme's darkness, so
    // the drawing on it stays readable.
    const QColor window = palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so a window colour below the middle counts as a dark theme.
    const bool dark = window.lightness() < 128;
    p.setPen(QPen(dark ? palette().color(QPalette::WindowText) : Qt::black, 1));
    // Hue and saturation come from the fill, lightness from the theme: with a window lightness of
    // 50 the shape gets 75, a little brighter than its surroundings. The sum stays below 153 here,
    // well inside the valid range. A grey fill has hue -1, which fromHsl accepts.
    p.setBrush(dark ? QColor::fromHsl(fill_.hslHue(), fill_.hslSaturation(), window.lightness() + 25) : fill_);
    // The half-pixel inset puts the centre of the 1-pixel pen in the middle of the edge pixels. In
    // a shape 193 wide the outline runs from 0.5 to 192.5, so it is crisp and not clipped by the
    // widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  // Stays as given at construction; the dark shade is worked out from it at each paint, so a
  // change of theme needs no update here.
  QColor fill_;
};

// A group box drawn the classic way: an etched frame whose top line runs
// through the middle of the caption, so the children's places (measured from
// the box's top-left corner) fall inside the frame.
class ClassicGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  // Replaces the style's drawing entirely, as the base class is not called. The steps build on
  // each other: frame, then a blank strip over its top line, then the caption on that strip.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int lineY = fm.height() / 2;
    // The top line sits at half the caption's height: with a font 13 pixels high a box of 650 by
    // 137 gets its frame from y = 6. The last column and row are left off because drawRect with a
    // 1-pixel pen covers one pixel more than the rectangle's width and height.
    const QRect frame = rect().adjusted(0, lineY, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    // The light rectangle has the same size as the dark one but lies one pixel further right and
    // down; the pair of lines gives the etched look.
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    const QString caption = title();
    const QRect textRect(8, 0, fm.horizontalAdvance(caption), fm.height());
    // Wipes the frame behind the caption, so it has to follow both drawRect calls. The table's
    // group captions have two blanks at either end, which keep the line clear of the words.
    p.fillRect(textRect, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, caption);
  }
};

// A circuit picture, centred in its place and painted straight onto the
// screen, so it is as sharp as the screen's pixels allow.
class SchematicView : public QWidget {
 public:
  // The name is the key for both the size and the drawing of the picture, so it must be one that
  // the schematics know.
  SchematicView(QWidget* parent, QString name) : QWidget(parent), name_(std::move(name)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QSize picture = SchematicSize(name_);
    // A picture 150 wide in a place 177 wide starts at (177 - 150) / 2 = 13. One larger than its
    // place gets a negative shift and is cropped about equally on both sides.
    p.translate((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    // Black on white where the theme is light, as printed; the theme's own
    // text on its background where it is dark.
    const QColor ink = palette().color(QPalette::WindowText);
    // Dark ink means a light theme, so the theme is judged here by its text colour, where
    // RoundedShape judges it by the window colour.
    PaintSchematic(p, name_, ink, ink.lightness() < 128 ? QColor(Qt::white) : palette().color(QPalette::Window));
  }

 private:
  QString name_;
};

// The hints of the fields, the result labels and the schematics are the
// core's: the window starts with those of the first circuit that uses each.
QString HintOf(const ControlRow& r) {
  // The table's own hint stands unless a core name matches below; captions and group boxes keep it
  // as it is.
  std::string_view hint = r.hint;
  const std::string_view name = r.name;
  if (r.kind == K::Edit) {
    for (velmora::Field f : velmora::kAllFields)
      if (name == ControlName(f)) hint = velmora::FirstHint(f);
  } else if (r.kind == K::ResultLabel) {
    for (velmora::ResultLabel l : velmora::kAllResultLabels)
      if (name == ControlName(l)) hint = velmora::FirstHint(l);
  } else if (r.kind == K::Image) {
    for (const velmora::CircuitInfo& c : velmora::AllCircuits())
      if (name == c.schematic) hint = c.name;
  }
  // The length is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size()));
}

// Dynamic properties that BuildControls sets and that SetHint and SetCaption read later, so those
// need no table row. On a widget without them toBool gives false: no tooltip and no resizing.
const char* const kPropShowsTooltip = "velmoraTooltip";
const char* const kPropAutoSize = "velmoraAutoSize";

}  // namespace

// Built on the first call and shared from then on, so the reference stays valid. Row order carries
// meaning: a group must precede its children, because BuildControls looks parents up by name, and
// later siblings lie on top of earlier ones. An input field and its caption must have the same
// parent and the same y, which is how NameFieldsByCaptions pairs them. A change of y in one row
// alone breaks that pairing.
const QList<ControlRow>& MainWindowControls() {
  static const QList<ControlRow> rows = {
      // Group boxes
      {"Base_window_GroupBox2", K::Group, "", 8, 137, 650, 137, 1, true, "  Исходные данные  ", "Исходные данные"},
      {"Base_window_GroupBox1", K::Group, "", 8, 2, 650, 129, 2, true, "  Принципиальные схемы стабилизаторов  ",
       "Принципиальные схемы стабилизаторов"},
      {"Base_window_GroupBox3", K::Group, "", 8, 281, 650, 149, 3, true, "  Результаты расчёта  ",
       "Результаты расчёта"},

      // Schematics, from back to front
      {"Shape3", K::Frame, "Base_window_GroupBox1", 448, 16, 193, 105, -1, false, "", ""},
      {"Shape6", K::Panel, "Base_window_GroupBox1", 456, 24, 177, 89, -1, true, "", ""},
      {"Shape2", K::Frame, "Base_window_GroupBox1", 200, 16, 249, 105, -1, false, "", ""},
      {"Shape5", K::Panel, "Base_window_GroupBox1", 208, 24, 233, 89, -1, true, "", ""},
      {"Shape1", K::Frame, "Base_window_GroupBox1", 8, 16, 193, 105, -1, false, "", ""},
      {"Shape4", K::Panel, "Base_window_GroupBox1", 16, 24, 177, 89, -1, true, "", ""},
      {"Image2", K::Image, "Base_window_GroupBox1", 208, 24, 233, 89, -1, true, "", ""},
      {"Image3", K::Image, "Base_window_GroupBox1", 456, 24, 177, 89, -1, true, "", ""},
      {"Image1", K::Image, "Base_window_GroupBox1", 16, 24, 177, 89, -1, true, "", ""},

      // Row captions of the inputs
      {"L16", K::CaptionLabel, "Base_window_GroupBox2", 8, 16, 0, 0, -1, true,
       "Стабилизированное номинальное напряжение нагрузки Uн.ном, В",
       "Стабилизированное номинальное напряжение нагрузки Uн.ном, В"},
      {"Label12", K::CaptionLabel, "Base_window_GroupBox2", 8, 32, 0, 0, -1, true, "Паспортный ток нагрузки Iн, мА",
       "Паспортный ток нагрузки Iн, мА"},
      {"Label15", K::CaptionLabel, "Base_window_GroupBox2", 8, 48, 0, 0, -1, true,
       "Отклонение Uвх.ном от номинального значения, %", "Отклонение Uвх.ном от номинального значения, %"},
      {"L17", K::CaptionLabel, "Base_window_GroupBox2", 8, 64, 0, 0, -1, true,
       "Ток стабилизации через стабилизирующий элемент, мА", "Ток стабилизации через стабилизирующий элемент, мА"},
      {"L19", K::CaptionLabel, "Base_window_GroupBox2", 8, 80, 0, 0, -1, true,
       "Диапазон рабочих температур стабилитрона, °C", "Диапазон рабочих температур стабилитрона, °C"},
      {"L20", K::CaptionLabel, "Base_window_GroupBox2", 8, 96, 0, 0, -1, true,
       "Максимальный температурный коэффициент стабилитрона aст, %/°C",
       "Максимальный температурный коэффициент применяемого стабилитрона aст, %/°C"},
      {"L18", K::CaptionLabel, "Base_window_GroupBox2", 8, 112, 0, 0, -1, true,
       "Дифференциальное сопротивление стабилизирующего элемента, Ом",
       "Дифференциальное сопротивление стабилизирующего элемента rд, Ом"},

      // Input fields
      {"Edit1", K::Edit, "Base_window_GroupBox2", 392, 16, 57, 17, 0, true, "0", ""},
      {"Edit2", K::Edit, "Base_window_GroupBox2", 392, 32, 57, 17, 1, true, "0", ""},
      {"Edit3", K::Edit, "Base_window_GroupBox2", 456, 32, 57, 17, 2, true, "0", ""},
      {"Edit4", K::Edit, "Base_window_GroupBox2", 392, 48, 57, 17, 3, true, "0", ""},
      {"Edit5", K::Edit, "Base_window_GroupBox2", 456, 48, 57, 17, 4, true, "0", ""},
      {"Edit6", K::Edit, "Base_window_GroupBox2", 392, 64, 57, 17, 5, true, "0", ""},
      {"Edit7", K::Edit, "Base_window_GroupBox2", 456, 64, 57, 17, 6, true, "0", ""},
      {"Edit8", K::Edit, "Base_window_GroupBox2", 520, 64, 57, 17, 7, false, "0", ""},
      {"Edit9", K::Edit, "Base_window_GroupBox2", 584, 64, 57, 17, 8, false, "0", ""},
      {"Edit13", K::Edit, "Base_window_GroupBox2", 392, 80, 36, 17, 9, true, "0", ""},
      {"Edit22", K::Edit, "Base_window_GroupBox2", 435, 80, 36, 17, 10, true, "0", ""},
      {"Edit14", K::Edit, "Base_window_GroupBox2", 477, 80, 36, 17, 11, true, "0", ""},
      {"Edit15", K::Edit, "Base_window_GroupBox2", 520, 80, 36, 17, 12, false, "0", ""},
      {"Edit21", K::Edit, "Base_window_GroupBox2", 563, 80, 36, 17, 13, false, "0", ""},
      {"Edit16", K::Edit, "Base_window_GroupBox2", 605, 80, 36, 17, 14, false, "0", ""},
      {"Edit19", K::Edit, "Base_window_GroupBox2", 392, 96, 57, 17, 15, true, "0", ""},
      {"Edit17", K::Edit, "Base_window_GroupBox2", 456, 96, 57, 17, 16, true, "0", ""},
      {"Edit20", K::Edit, "Base_window_GroupBox2", 520, 96, 57, 17, 17, false, "0", ""},
      {"Edit18", K::Edit, "Base_window_GroupBox2", 584, 96, 57, 17, 18, false, "0", ""},
      {"Edit10", K::Edit, "Base_window_GroupBox2", 392, 112, 57, 17, 19, true, "0", ""},
      {"Edit11", K::Edit, "Base_window_GroupBox2", 456, 112, 57, 17, 20, false, "0", ""},

      // Row captions of the results
      {"L13", K::CaptionLabel, "Base_window_GroupBox3", 8, 16, 0, 0, -1, true,
       "Входное номинальное напряжение Uвх.ном, В", "Входное номинальное напряжение Uвх.ном, В"},
      {"L14", K::CaptionLabel, "Base_window_GroupBox3", 8, 32, 0, 0, -1, true, "Сопротивление Rг, Ом",
       "Сопротивление Rг, Ом"},
      {"L15", K::CaptionLabel, "Base_window_GroupBox3", 8, 48, 0, 0, -1, true,
       "Максимальная мощность, выделяющаяся в Rг, Вт", "Максимальная мощность, выделяющаяся в Rг, Вт"},
      {"L21", K::CaptionLabel, "Base_window_GroupBox3", 8, 64, 0, 0, -1, true,
       "Изменение напряжения Uн.ном на нагрузке, В", "Изменение напряжения Uн.ном на нагрузке, В"},
      {"Label7", K::CaptionLabel, "Base_window_GroupBox3", 8, 80, 0, 0, -1, true,
       "Максимальный ток, потребляемый стабилизатором, Iвх.макс, мА",
       "Максимальный ток, потребляемый стабилизатором, Iвх.макс, мА"},
      {"Label8", K::CaptionLabel, "Base_window_GroupBox3", 8, 96, 0, 0, -1, true,
       "Максимальная мощность источника питания Pип.макс, Вт", "Максимальная мощность источника питания Pип.макс, Вт"},
      {"Label9", K::CaptionLabel, "Base_window_GroupBox3", 8, 112, 0, 0, -1, true, "КПД стабилизатора, %",
       "Минимальный КПД стабилизатора, %"},
      {"Label2", K::CaptionLabel, "Base_window_GroupBox3", 8, 128, 0, 0, -1, true,
       "Номинальный коэффициент стабилизации Кстаб.ном, единиц",
       "Номинальный коэффициент стабилизации напряжения Кстаб.ном, единиц"},

      // Results
      {"L1", K::ResultLabel, "Base_window_GroupBox3", 392, 16, 0, 0, -1, false, "0", ""},
      {"L23", K::ResultLabel, "Base_window_GroupBox3", 520, 16, 0, 0, -1, false, "0", ""},
      {"L2", K::ResultLabel, "Base_window_GroupBox3", 392, 32, 0, 0, -1, false, "0", ""},
      {"L3", K::ResultLabel, "Base_window_GroupBox3", 520, 32, 0, 0, -1, false, "0", ""},
      {"L4", K::ResultLabel, "Base_window_GroupBox3", 392, 48, 0, 0, -1, false, "0", ""},
      {"L5", K::ResultLabel, "Base_window_GroupBox3", 520, 48, 0, 0, -1, false, "0", ""},
      {"L6", K::ResultLabel, "Base_window_GroupBox3", 392, 64, 0, 0, -1, false, "0", ""},
      {"L7", K::ResultLabel, "Base_window_GroupBox3", 520, 64, 0, 0, -1, false, "0", ""},
      {"L8", K::ResultLabel, "Base_window_GroupBox3", 392, 80, 0, 0, -1, false, "0", ""},
      {"L9", K::ResultLabel, "Base_window_GroupBox3", 392, 96, 0, 0, -1, false, "0", ""},
      {"L10", K::ResultLabel, "Base_window_GroupBox3", 392, 112, 0, 0, -1, false, "0", ""},
      {"L11", K::ResultLabel, "Base_window_GroupBox3", 520, 112, 0, 0, -1, false, "0", ""},
      {"L12", K::ResultLabel, "Base_window_GroupBox3", 392, 128, 0, 0, -1, false, "0", ""},
      {"LabelFlag", K::FlagLabel, "Base_window_GroupBox3", 632, 128, 0, 0, -1, false, "0", ""},
  };
  return rows;
}

// The status tip is set in every case and doubles as the store that Hint reads back. The tooltip
// depends on a property, which must therefore be set before the first call.
void SetHint(QWidget* w, const QString& hint) {
  w->setStatusTip(hint);
  if (w->property(kPropShowsTooltip).toBool()) w->setToolTip(hint);
}

QString Hint(const QWidget* w) { return w->statusTip(); }

// Labels and group boxes are the two kinds handled; any other widget, such as an input field, is
// left unchanged without notice.
void SetCaption(QWidget* w, const QString& caption) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(caption);
    // No layout manages these labels, so without this a longer text would be cut off at the old
    // width.
    if (label->property(kPropAutoSize).toBool()) label->adjustSize();
  } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
    box->setTitle(caption);
  }
}

// Gives a null string for a widget that is neither a label nor a group box.
QString Caption(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  return {};
}

QFont WindowFont() {
  QFont font;
  // Only an installed family is named: a missing one would send the font
  // matcher looking for aliases and fallbacks at every start.
  const QStringList installed = QFontDatabase::families();
  // The names are in order of preference and the first one installed ends the search. If none is
  // installed, the font keeps the application's default family and only its size is changed.
  for (const char* family : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}) {
    if (installed.contains(QString::fromLatin1(family))) {
      font.setFamily(QString::fromLatin1(family));
      break;
    }
  }
  // Given in pixels like the places in the table, so the text keeps its proportion to them
  // whatever the screen's resolution in dots per inch.
  font.setPixelSize(11);
  return font;
}

// Makes one widget for each row, in table order. The Qt parents own the widgets; the returned hash
// merely points to them and must not be used after client is destroyed. Labels are measured with
// the font they have at this moment, so the font of client should be set beforehand.
QHash<QString, QWidget*> BuildControls(QWidget* client, const QList<ControlRow>& rows) {
  QHash<QString, QWidget*> byName;
  for (const ControlRow& r : rows) {
    // An empty parent name means client. A group that has not been made yet would be looked up as
    // null, which the Panel case below cannot take.
    QWidget* parent = *r.parent ? byName.value(QString::fromUtf8(r.parent)) : client;
    QWidget* w = nullptr;
    bool tooltip = false, autoSize = false;
    switch (r.kind) {
      case K::Group:
        w = new ClassicGroupBox(QString::fromUtf8(r.caption), parent);
        break;
      case K::Edit: {
        auto* e = new QLineEdit(QString::fromUtf8(r.caption), parent);
        e->setTextMargins(0, 0, 0, 0);
        // One character past the longest number text: a longer paste is cut
        // to a text the calculation refuses, never to another number.
        e->setMaxLength(static_cast<int>(velmora::kLongestFieldText) + 1);
        w = e;
        tooltip = true;
        break;
      }
      case K::CaptionLabel:
      case K::FlagLabel:
        w = new QLabel(QString::fromUtf8(r.caption), parent);
        // The table gives these labels a width and height of 0, so their size has to come from the
        // text.
        autoSize = true;
        break;
      case K::ResultLabel: {
        auto* l = new QLabel(QString::fromUtf8(r.caption), parent);
        // A label does not fill its background by itself; without this the Button role set next
        // would not show.
        l->setAutoFillBackground(true);
        l->setBackgroundRole(QPalette::Button);
        // A result is copied from where it is shown, by mouse or keyboard.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        w = l;
        // Results change while the program runs, so the label is also marked for SetCaption to fit
        // it to each new text.
        tooltip = autoSize = true;
        break;
      }
      case K::Frame:
        // A frame reaches 8 pixels beyond its panel on each side: 193 by 105 at (8, 16) around 177
        // by 89 at (16, 24). What shows of it is a border around the panel.
        w = new RoundedShape(parent, QColor(192, 220, 192));
        break;
      case K::Panel:
        w = new RoundedShape(parent, parent->palette().color(QPalette::Button));
        break;
      case K::Image:
        // The row's name selects the drawing, and HintOf compares the same name with each
        // circuit's schematic.
        w = new SchematicView(parent, QString::fromUtf8(r.name));
        w->setCursor(Qt::CrossCursor);
        tooltip = true;
        break;
    }
    w->setObjectName(QString::fromUtf8(r.name));
    // Both properties must be in place before SetHint below, which would otherwise give no control
    // a tooltip.
    w->setProperty(kPropShowsTooltip, tooltip);
    w->setProperty(kPropAutoSize, autoSize);
    if (autoSize) {
      // Only the position comes from the table here; setGeometry with the row's zero size would
      // collapse the label.
      w->move(r.x, r.y);
      w->adjustSize();
    } else {
      w->setGeometry(r.x, r.y, r.w, r.h);
      // Fixes the minimum and maximum as well, so a later resize cannot alter the table's size.
      w->setFixedSize(r.w, r.h);
    }
    SetHint(w, HintOf(r));
    // Set explicitly both ways: a hidden control stays hidden when client is shown, and a visible
    // one appears even if client is already on screen.
    w->setVisible(r.visible);
    byName.insert(w->objectName(), w);
  }
  return byName;
}

// The hash must hold every input field of the main table, not just some: a missing one would enter
// the list as a null pointer.
QList<QLineEdit*> EditsInTabOrder(const QHash<QString, QWidget*>& controls) {
  QList<QPair<int, QLineEdit*>> ordered;
  for (const ControlRow& r : MainWindowControls())
    if (r.kind == ControlKind::Edit) ordered.append({r.tabOrder, static_cast<QLineEdit*>(controls.value(r.name))});
  // Sorting by number frees the tab order from the stacking order of the rows. Edit22 with number
  // 10 comes between Edit13 with 9 and Edit14 with 11, whatever the digits in their names.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<QLineEdit*> edits;
  for (const auto& [order, edit] : ordered) edits.append(edit);
  return edits;
}

// Works from the captions and hints the controls have now and stores copies of them, so it has to
// run again after either changes, once SetCaption and SetHint have been called.
void NameFieldsByCaptions(const QHash<QString, QWidget*>& controls, velmora::CalculationKind kind) {
  for (velmora::Field f : velmora::kAllFields) {
    const QString name = QString::fromStdString(ControlName(f));
    // Each core field must have a row in the table under its control name, because the result is
    // used below without a check for the end.
    const auto field = std::find_if(MainWindowControls().begin(), MainWindowControls().end(),
                                    [&](const ControlRow& r) { return name == QLatin1String(r.name); });
    for (const ControlRow& caption : MainWindowControls()) {
      // The parent is compared as well because the y values repeat between groups: Edit2 at y = 32
      // belongs to Label12 in its own group, while L14 has the same y among the results.
      if (caption.kind != ControlKind::CaptionLabel || caption.y != field->y ||
          QLatin1String(caption.parent) != QLatin1String(field->parent))
        continue;
      auto* label = qobject_cast<QLabel*>(controls.value(QString::fromUtf8(caption.name)));
      auto* edit = static_cast<QLineEdit*>(controls.value(name));
      // The leftmost field of the row ends up as buddy, in whatever order the core lists them. In
      // the row at y = 80 that is Edit13 at x = 392, ahead of Edit22 at 435. A repeated call
      // leaves the choice unchanged.
      if (!label->buddy() || label->buddy()->x() > edit->x()) label->setBuddy(edit);
      edit->setAccessibleName(
          QString::fromStdString(velmora::FieldAccessibleName(kind, f, label->text().toStdString())));
      // Hint reads the status tip, so a screen reader gets the same text as the status bar.
      edit->setAccessibleDescription(Hint(edit));
    }
  }
}
