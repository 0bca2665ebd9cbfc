#pragma once

#include "views/page_set.h"

#include <functional>

class DeviceModel;
class QWidget;

// The desktop page set: a factory for every (page kind, family) the core's
// FamilyPageTable lists. The live-panel route, the limit route and the
// measuring panels' cloud button build their pages through it.
namespace DesktopPageSet
{

const PageSet& pages();

// The factory of the page of `kind` a model code opens on the desktop; null
// when the code has no such page.
const PageFactory* resolve(PageKind kind, const QString& modelCode);

// A measuring-panel descriptor's cloud-history hook: builds the history page
// the set registers for the family, looked up when the page is opened.
std::function<QWidget*(const DeviceModel& device, const PageServices& services, QWidget* parent)>
historyPageOf(const QString& familyId);

}
