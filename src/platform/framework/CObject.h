#pragma once
// Base of objects that write themselves to an archive, and the type of the
// object a document hands to its views with an update (UpdateAllViews).

class CArchive;

class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;

    // Writes or reads the object's record; the base has none.
    virtual void Serialize(CArchive& ar) { (void)ar; }
};
