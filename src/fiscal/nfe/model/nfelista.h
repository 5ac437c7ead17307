#pragma once
// The lists of the NF-e model: an owning RIDOzObjectList whose copy is deep. New and Add create an
// item with its defaults; Assign (and copy assignment) clears the list and refills it, in order, with
// new items assigned from the source's, so a list field is never rebound to another list object.

#include "platform/objectlist.h"

template <class T>
class TNFeLista : public RIDOzObjectList<T> {
public:
    TNFeLista() = default;
    TNFeLista(const TNFeLista &o) : RIDOzObjectList<T>() { Assign(o); }
    TNFeLista &operator=(const TNFeLista &o)
    {
        Assign(o);
        return *this;
    }
    ~TNFeLista() override = default;

    T *New() { return RIDOzObjectList<T>::New(); }
    T *Add() { return New(); }
    void Assign(const TNFeLista &o)
    {
        if (&o == this)
            return;
        this->Clear();
        for (T *it : o)
            New()->Assign(*it);
    }
};

// Assign of a group whose fields, sub-groups and lists all copy deeply by value: declared in the
// class, defined once in the model's source with QVR_NFE_ASSIGN_DEFINIR (defined in the header, its
// copy would instantiate every list's copy in each unit that includes the model).
#define QVR_NFE_ASSIGN(Classe)                                                                             \
    void Assign(const Classe &origem);
#define QVR_NFE_ASSIGN_DEFINIR(Classe)                                                                     \
    void Classe::Assign(const Classe &origem) { *this = origem; }
