#pragma once
// Base of the drawing objects (pens, brushes, fonts, bitmaps, regions). An
// object holds an immutable description once created; a drawing context that
// selects it keeps a share of that description, so deleting or destroying an
// object that is still selected leaves the context drawing with it, and the
// context hands back a stand-in object of its own for it.
//
// Stock objects (GetStockObject) live for the whole process and refuse to be
// deleted or re-created.

#include <memory>

class CGdiObject {
public:
    enum class Kind { Pen, Brush, Font, Bitmap, Region };

    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    virtual Kind GetKind() const = 0;
    // Whether the object holds a description.
    virtual bool IsCreated() const = 0;
    // Drops the description; false when there was none or for a stock object.
    bool DeleteObject();
    // Makes this object a copy of the stock object of that index when it is
    // of this object's kind (WHITE_BRUSH .. DEFAULT_GUI_FONT).
    bool CreateStockObject(int index);
    bool IsStockObject() const { return m_stock; }

    // Lives as long as the object; contexts watch it to know whether the
    // object they selected still exists.
    std::weak_ptr<const void> GetLifeToken() const { return m_life; }

    // The process-wide stock object of that index, or null for an unknown one.
    static CGdiObject* GetStockObject(int index);

protected:
    CGdiObject() = default;
    // Creation helpers of the subclasses: false for a stock object.
    bool CanChange() const { return !m_stock; }
    virtual void Forget() = 0;
    virtual bool CopyFrom(const CGdiObject& other) = 0;

private:
    void MakeStock() { m_stock = true; }
    friend class CStockObjects;

    std::shared_ptr<const void> m_life = std::make_shared<int>(0);
    bool m_stock = false;
};
