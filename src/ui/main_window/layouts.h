// The circuit layouts of the main window as tables of assignments: which
// input fields show (the circuit's fields, from its descriptor), which
// caption labels show, the width of Edit13, hints and captions, and the
// highlighted schematic. Each circuit has one table; the input-voltage-given
// variant differs by the four assignments that swap the two nominal voltages.
#pragma once

#include <QList>

#include "calc/kind.h"

enum class LayoutProp { Show, Hide, Width, Hint, Caption, CaptionAndHint };

struct LayoutRow {
  const char* control;
  LayoutProp prop;
  const char* text = "";  // Hint / Caption / CaptionAndHint
  int width = 0;          // Width
};

using Layout = QList<LayoutRow>;

const Layout& OneCascadeUoutLayout();
const Layout& OneCascadeUinLayout();
const Layout& TwoCascadeUoutLayout();
const Layout& TwoCascadeUinLayout();
const Layout& TubeUoutLayout();
const Layout& TubeUinLayout();

// The layout of a calculation (not for None).
const Layout& LayoutOf(velmora::CalculationKind kind);
