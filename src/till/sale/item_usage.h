#pragma once

#include <QHash>
#include <QString>

#include "till/sale/sale_builder_model.h"

namespace zamo {

// How many units of each item this device sold (item id as decimal text), which orders the
// till's item grid. One map for the whole run, kept under svcUsage.
const QHash<QString, qint64>& itemUsageCounts();

// Reads svcUsage at its first call of the run; anything but an object of whole numbers counts
// as no use yet.
void loadItemUsage();

// The counts as a sale builder orders its grid by them, loaded first.
ItemUsage deviceItemUsage();

// Adds a cart's quantities and stores the whole map, also during a support visit. Loads the
// stored counts first, so a sale made before the builder opened does not write over them.
void bumpItemUsage(const Cart& cart);

// Forgets the counts as if the app started again (tests).
void forgetItemUsage();

}  // namespace zamo
