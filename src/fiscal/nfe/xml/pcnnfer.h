#pragma once
// TNFeR (unit pcnNFeR): reads the XML of an NF-e or NFC-e (layouts 2.00 to 4.00), bare NFe or the
// authorised envelope nfeProc, into a TNFe.
//
// Before the field reading, one libxml2 parse (no network, no entities, no DTD, DOCTYPE refused)
// checks that the text is well-formed and holds exactly one NFe element, so a truncated or mixed text
// is refused instead of read into a half-filled model. The reading then runs on a scratch copy of the
// model, moved in only when it ran to its end: on any failure the model stays as it was. Each item is
// taken from its own det element by offsets into the text.

#include "fiscal/framework/leitor.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QString>

#include <vector>

class TNFeR {
public:
    explicit TNFeR(TNFe *AOwner);
    ~TNFeR();
    TNFeR(const TNFeR &) = delete;
    TNFeR &operator=(const TNFeR &) = delete;

    // The caller puts the whole document text into Leitor() (SetArquivo) before LerXml.
    TLeitor &Leitor() { return FLeitor; }
    TNFe &NFe() { return *FNFe; }

    // True when the document was read; a text that is not one well-formed NF-e, a missing Id or
    // versao, a malformed date, item number or whole number raise Exception (the model unchanged).
    bool LerXml();
    // LerXml of this text: the check's parse also indexes the elements for the reading, so the text
    // is parsed once (the same answers and errors as SetArquivo then LerXml).
    bool LerXml(const QString &texto);
    // After LerXml: the elements of the document that the model does not hold (groups of a newer
    // layout, elements out of place), each outermost one by its path; their values are not in the
    // model, so a document with any is kept by its own bytes.
    const QStringList &ElementosNaoLidos() const { return FNaoLidos; }

private:
    bool lerVerificado();

    TLeitor FLeitor;
    TNFe *FNFe;
    QStringList FNaoLidos;
};

// The structural check of LerXml on its own: an empty text when `xml` is one well-formed document
// holding exactly one NFe element, else the reason in Portuguese.
QString VerificarEstruturaNFe(const QString &xml);
// The same check, also building the reader's element index of `xml` into `indice` when the parse
// could (left empty otherwise, and on any error).
QString VerificarEstruturaNFe(const QString &xml, QVector<TLeitor::ElementoXml> *indice);
// The same, also numbering the elements' names for TLeitor::SetArquivoIndexado (left empty when the
// index is).
QString VerificarEstruturaNFe(const QString &xml, QVector<TLeitor::ElementoXml> *indice, std::vector<int> *numeros);
