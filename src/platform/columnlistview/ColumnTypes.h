#ifndef _COLUMNLISTVIEW_COLUMN_TYPES_H
#define _COLUMNLISTVIEW_COLUMN_TYPES_H

// The column and field kinds that come with the list.
#include <columnlistview/StringColumn.h>
#include <columnlistview/StringField.h>
#include <columnlistview/TitledColumn.h>

#endif
