/*
 * Hands CheckImageDelegate the model's check-image role and the shared box offset.
 */
#include "junk/gui/FastCleanCheckDelegate.h"

#include "junk/gui/FastCleanItemsModel.h"

FastCleanCheckDelegate::FastCleanCheckDelegate(QObject* parent)
    : CheckImageDelegate(FastCleanItemsModel::CheckImageRole, kBoxLeft, parent) {}
