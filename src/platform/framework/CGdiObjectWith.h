#pragma once
// The part every kind of drawing object shares: an immutable description
// held by a shared pointer, which contexts that select the object share.

#include "platform/framework/CGdiObject.h"

#include <memory>

template <class Object, class Description>
class CGdiObjectWith : public CGdiObject {
public:
    bool IsCreated() const override { return m_description != nullptr; }
    std::shared_ptr<Description> GetDescription() const { return m_description; }
    // An object holding the description (the stand-ins that contexts hand back).
    static std::unique_ptr<Object> FromDescription(std::shared_ptr<Description> description)
    {
        auto made = std::make_unique<Object>();
        made->m_description = std::move(description);
        return made;
    }

protected:
    void Forget() override { m_description.reset(); }
    bool CopyFrom(const CGdiObject& other) override
    {
        const auto* same = dynamic_cast<const Object*>(&other);
        if (same == nullptr || !same->m_description)
            return false;
        m_description = same->m_description;
        return true;
    }
    // Creation helper of the kinds: false for a stock object.
    bool SetDescription(std::shared_ptr<Description> description)
    {
        if (!CanChange())
            return false;
        m_description = std::move(description);
        return true;
    }

private:
    std::shared_ptr<Description> m_description;
};
