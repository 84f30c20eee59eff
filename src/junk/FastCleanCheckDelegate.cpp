/*
 * Hands the model's check-image role and kBoxLeft to the CheckImageDelegate base.
 */
#include "junk/FastCleanCheckDelegate.h"

#include "junk/FastCleanItemsModel.h"

FastCleanCheckDelegate::FastCleanCheckDelegate(QObject* parent)
    : CheckImageDelegate(FastCleanItemsModel::CheckImageRole, kBoxLeft, parent) {}
