#pragma once

#include "core/TSettings.h"

#include <functional>

// The card list the card editor gives after it was reset and filled from the journal's
// speciality template (every section, whatever the auto-load keys say). The imports
// take it from the card subsystem; tests hand in a fixed list.
using TemplateCardSource = std::function<TSettings()>;
