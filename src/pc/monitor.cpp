// Each card's monitor: the vertical refresh it ran each mode at, and its screen's shape, as the
// card's description gives them.
#include "pc/monitor.h"

#include "pc/card.h"

MonitorMode MonitorModeOf(AdapterKind kind, int modeNumber) {
  const CardDescription& card = CardOf(kind);
  const CardMode* mode = FindCardMode(card, modeNumber);
  return MonitorMode{mode != nullptr ? mode->refreshHz : card.textRefreshHz, card.aspectWidth,
                     card.aspectHeight};
}
