// The main window's menu table (see main_menu.h).
#include "main_window/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>

#include <string_view>

#include "calc/calculation_info.h"
#include "main_window/Unit_Base_window.h"
#include "main_window/menu_bar_style.h"

namespace {

// Keeps the menu bar as one ordered table and turns it into Qt menus. MenuRows() builds the rows
// once, taking the calculation and example texts from the core's descriptors; BuildMainMenu() then
// walks them in a single pass and makes a separator, a submenu or a command of each. Submenus are
// remembered by name so that later rows can hang under them, which is why a parent row has to
// stand before its children. A triggered command hands its TBase_window method to the caller's run
// function; the window is not called directly.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

using W = TBase_window;

// A calculation's command: its texts and keys are the core's.
MenuRow CalculationRow(const char* name, velmora::CalculationKind kind, void (TBase_window::*handler)()) {
  // The parent is fixed, so the To_calculate row has to stand above the rows made here. With
  // OneCascadeUin, for instance, the command lands in To_calculate, which itself lies in
  // Calculation.
  const velmora::CalculationInfo& info = velmora::InfoOf(kind);
  return {name, "To_calculate", Q(info.menuCaption), Q(velmora::CalculationTitle(kind)),
          QKeySequence(Q(info.shortcut)), Glyph::Play, handler};
}

// An example's command.
MenuRow ExampleRow(const char* name, velmora::Circuit circuit, void (TBase_window::*handler)()) {
  // These rows go under Examples, a submenu of Options, and need that row earlier in the table.
  const velmora::CircuitInfo& info = velmora::InfoOf(circuit);
  return {name, "Examples", Q(info.exampleCaption), Q(info.exampleHint), QKeySequence(Q(info.exampleShortcut)),
          Glyph::ArrowRight, handler};
}

}  // namespace

const QList<MenuRow>& MenuRows() {
  // Built at the first call and shared by later ones. Moving a row within its menu moves it on
  // screen; a new row needs a name of its own, since BuildMainMenu() keys its lookups by name.
  static const QList<MenuRow> rows = {
      {"Calculation", "", "Расч&ёт", "Расчёт", {}, Glyph::ArrowDown, nullptr},
      {"To_calculate", "Calculation", "&Рассчитать", "Рассчитать", {}, Glyph::ArrowRight, nullptr},
      CalculationRow("The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom", velmora::CalculationKind::OneCascadeUout,
                     &W::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick),
      CalculationRow("The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom", velmora::CalculationKind::OneCascadeUin,
                     &W::The_one_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick),
      CalculationRow("The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nom", velmora::CalculationKind::TwoCascadeUout,
                     &W::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uout_nomClick),
      CalculationRow("The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nom", velmora::CalculationKind::TwoCascadeUin,
                     &W::The_two_cascade_stabilizer_on_a_stabilitron_it_is_set_Uin_nomClick),
      CalculationRow("The_stabilizer_on_a_lamp_it_is_set_Uout_nom", velmora::CalculationKind::TubeUout,
                     &W::The_stabilizer_on_a_lamp_it_is_set_Uout_nomClick),
      CalculationRow("The_stabilizer_on_a_lamp_it_is_set_Uin_nom", velmora::CalculationKind::TubeUin,
                     &W::The_stabilizer_on_a_lamp_it_is_set_Uin_nomClick),
      {"Design_check", "Calculation", "&Проверка проекта...",
       "Проверка проекта: стандартные резисторы, допуски, мощности и графики", QKeySequence("Ctrl+R"),
       Glyph::DesignCheck, &W::Design_checkClick},
      {"Export_for_SPICE", "Calculation", "Экспорт схемы для SPICE...",
       "Сохранить схему рассчитанного стабилизатора для ngspice", {}, Glyph::Floppy, &W::Export_for_SPICEClick},
      {"Simulation_in_SPICE", "Calculation", "Моделирование в SPICE...",
       "Проверить рассчитанный стабилизатор моделированием в ngspice", QKeySequence("Ctrl+M"), Glyph::Play,
       &W::Simulation_in_SPICEClick},
      {"N1", "Calculation", "-", "", {}, Glyph::None, nullptr},
      {"Open_project", "Calculation", "&Открыть проект...", "Открыть файл проекта: схема и исходные данные",
       QKeySequence("Ctrl+O"), Glyph::None, &W::Open_projectClick},
      {"Save_project", "Calculation", "Сохранить п&роект", "Сохранить схему и исходные данные в файл проекта",
       QKeySequence("Ctrl+Shift+S"), Glyph::Floppy, &W::Save_projectClick},
      {"Save_project_as", "Calculation", "Сохранить проект &как...",
       "Сохранить схему и исходные данные в другой файл проекта", QKeySequence("Ctrl+Alt+S"), Glyph::Floppy,
       &W::Save_project_asClick},
      {"Recent_projects", "Calculation", "П&оследние проекты", "Последние открытые и сохранённые проекты", {},
       Glyph::ArrowRight, nullptr},
      {"To_save_as", "Calculation", "Со&хранить как...",
       "Сохранить исходные данные и результаты расчёта в текстовый файл", QKeySequence("Ctrl+S"), Glyph::Floppy,
       &W::To_save_asClick},
      {"Copy_results", "Calculation", "Копировать исходные &данные и результаты",
       "Копировать исходные данные и результаты расчёта в буфер обмена как текст", QKeySequence("Ctrl+Shift+C"),
       Glyph::None, &W::Copy_resultsClick},
      {"N2", "Calculation", "-", "", {}, Glyph::None, nullptr},
      {"Exit", "Calculation", "В&ыход", "Выход", QKeySequence("Ctrl+Q"), Glyph::CloseBox, &W::ExitClick},
      {"Options", "", "Оп&ции", "Опции", {}, Glyph::ArrowDown, nullptr},
      {"Clearing_of_data", "Options", "О&чистка данных", "Очистка данных", QKeySequence(Qt::Key_Delete),
       Glyph::Eraser, &W::Clearing_of_dataClick},
      {"Standard_editing_keys", "Options", "Стандартные клавиши правки в полях ввода",
       "Del, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X и Ctrl+Z правят текст поля; расчёты на Ctrl+1...Ctrl+6, очистка на "
       "Shift+Del",
       {}, Glyph::None, &W::Standard_editing_keysClick},
      {"Examples", "Options", "Пр&имеры", "Примеры", {}, Glyph::ArrowRight, nullptr},
      ExampleRow("Example_for_the_one_cascade_stabilizer_on_a_diod_Zener", velmora::Circuit::OneCascade, &W::Example_for_the_one_cascade_stabilizer_on_a_diod_ZenerClick),
      ExampleRow("Example_for_the_two_cascade_stabilizer_on_a_diod_Zener", velmora::Circuit::TwoCascade, &W::Example_for_the_two_cascade_stabilizer_on_a_diod_ZenerClick),
      ExampleRow("Example_for_the_stabilizer_on_a_lamp", velmora::Circuit::Tube, &W::Example_for_the_stabilizer_on_a_lampClick),
      {"Design_synthesis", "Options", "Подбор про&екта...",
       "Подбор проекта: Uвх.ном и стандартные резисторы, годные во всех углах", QKeySequence("Ctrl+G"),
       Glyph::DesignCheck, &W::Design_synthesisClick},
      {"Resistor_range", "Options", "Резистор к &питанию и стабилитрону...",
       "Диапазон Rг и стандартные номиналы для заданных питания и стабилитрона, годные во всех углах",
       QKeySequence("Ctrl+Shift+G"), Glyph::DesignCheck, &W::Resistor_rangeClick},
      {"Library_of_components", "Options", "&Библиотека компонентов...", "Библиотека компонентов",
       QKeySequence("Ctrl+L"), Glyph::Book, &W::Library_of_componentsClick},
      {"The_information", "", "Спр&авка", "Справка", {}, Glyph::HelpSphere, nullptr},
      {"File_of_the_information", "The_information", "Файл &справки", "Файл справки", QKeySequence(Qt::Key_F1),
       Glyph::Book, &W::File_of_the_informationClick},
      {"N3", "The_information", "-", "", {}, Glyph::None, nullptr},
      {"To_visit_a_site", "The_information", "Пос&етить сайт", "Посетить сайт", QKeySequence(Qt::Key_F2),
       Glyph::Globe, &W::To_visit_a_siteClick},
      {"To_visit_a_forum", "The_information", "Посетить &форум", "Посетить форум (ответы на вопросы)",
       QKeySequence(Qt::Key_F3), Glyph::Globe, &W::To_visit_a_forumClick},
      {"N4", "The_information", "-", "", {}, Glyph::None, nullptr},
      {"About_the_program", "The_information", "&О программе...", "О программе", QKeySequence("Ctrl+F1"),
       Glyph::Question, &W::About_the_programClick},
  };
  return rows;
}

// Adds to what the bar already holds, so a second call on the same bar would append the whole menu
// again.
QHash<QString, QAction*> BuildMainMenu(QMenuBar& bar, const std::function<void(void (TBase_window::*)())>& run) {
  // The program sets this style for the whole application at start; a window
  // made without it (as in the tests) gets one of its own.
  if (!dynamic_cast<MenuBarGlyphStyle*>(QApplication::style())) {
    // QProxyStyle takes ownership of its base, so it gets a fresh instance made from the style's
    // name; given the application's own style, it would delete that one along with itself.
    auto* style = new MenuBarGlyphStyle(QStyleFactory::create(QApplication::style()->name()));
    // QWidget::setStyle() does not take ownership; as a child, the style is deleted with the bar.
    style->setParent(&bar);
    bar.setStyle(style);
  }

  // items gets an entry for each row, separators and submenus included; menus holds just the
  // submenus, as possible parents.
  QHash<QString, QAction*> items;
  QHash<QString, QMenu*> menus;
  for (const MenuRow& row : MenuRows()) {
    const QString name = QString::fromUtf8(row.name);
    const QString parentName = QString::fromUtf8(row.parent);
    // Gives nullptr when no submenu of that name has been made yet. A submenu row then goes
    // straight onto the bar, but separators and commands use the pointer unchecked and need their
    // parent made first.
    QMenu* parentMenu = menus.value(parentName);
    QAction* action = nullptr;
    // Tested before the handler, because separators have no handler either and would otherwise
    // become submenus.
    if (row.caption == "-") {
      action = parentMenu->addSeparator();
    } else if (!row.handler) {
      QMenu* menu = parentMenu ? parentMenu->addMenu(row.caption) : bar.addMenu(row.caption);
      menu->setObjectName(name);
      menu->setToolTipsVisible(false);
      menus.insert(name, menu);
      // The submenu's own action stands for it in items, so the common steps below serve it too.
      // Menu and action end up with the same object name, so a findChild() by name has to ask for
      // the right type.
      action = menu->menuAction();
    } else {
      action = parentMenu->addAction(row.caption);
      // Rows without a key, such as Export_for_SPICE, pass an empty sequence, which leaves the
      // action with no shortcut.
      action->setShortcut(row.shortcut);
      action->setShortcutContext(Qt::WindowShortcut);
      // run and the handler are copied into the lambda, so the caller's function object need not
      // outlive this call, but whatever it refers to must. With the bar as context, the connection
      // ends when the bar is destroyed.
      QObject::connect(action, &QAction::triggered, &bar, [run, h = row.handler] { run(h); });
    }
    action->setObjectName(name);
    // On the bar itself the icon also decides the drawing: MenuBarGlyphStyle leaves items without
    // one to the base style.
    if (row.glyph != Glyph::None) action->setIcon(MenuGlyph(row.glyph));
    action->setStatusTip(row.hint);
    // Set on the action, this overrides the application-wide attribute that hides icons in menus.
    action->setIconVisibleInMenu(true);
    items.insert(name, action);
  }
  return items;
}
