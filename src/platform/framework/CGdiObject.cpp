/*
 * Changes an object's description through the hooks Forget and CopyFrom, which a stock object
 * never reaches as the target.
 */
#include "platform/framework/CGdiObject.h"

#include "platform/framework/CStockObjects.h"

bool CGdiObject::DeleteObject()
{
    if (m_stock || !IsCreated())
        return false;
    Forget();
    return true;
}

bool CGdiObject::CreateStockObject(int index)
{
    const CGdiObject* stock = CStockObjects::Get(index);
    // A pen, for example, cannot take a stock brush's description.
    if (stock == nullptr || !CanChange() || stock->GetKind() != GetKind())
        return false;
    return CopyFrom(*stock);
}

CGdiObject* CGdiObject::GetStockObject(int index) { return CStockObjects::Get(index); }
