#pragma once
// The process-wide stock pens, brushes and fonts, made at first use and
// never changed.

class CGdiObject;

class CStockObjects {
public:
    // Null for an index that names no stock object.
    static CGdiObject* Get(int index);
};
