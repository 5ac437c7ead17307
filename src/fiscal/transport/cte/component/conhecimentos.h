#pragma once

// The document list of the CT-e component: each item holds a TCTe and its XML, signs it (the QR-code
// supplement goes into the signed bytes, infCte untouched), validates its modal block and then the
// document against the schemas of its own model, checks its signature, names and saves its file,
// and hands it to the mailer and the print component.
//
// The XML texts are UTF-8 bytes: the bytes signed are the bytes sent and saved. A document loaded
// with its authorisation protocol keeps the bytes it came with: it is never generated nor signed
// again (its old signature would no longer cover it).

#include "fiscal/transport/cte/model/cteexception.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RIDOzCTe;

class Conhecimento {
public:
    explicit Conhecimento(RIDOzCTe &AOwner);
    ~Conhecimento();
    Conhecimento(const Conhecimento &) = delete;
    Conhecimento &operator=(const Conhecimento &) = delete;

    cte::TCTe &CTe() { return *FCTe; }
    const cte::TCTe &CTe() const { return *FCTe; }

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }
    // Stores the text as UTF-8 (a text without an UTF-8 declaration gets one); a signed text is also
    // the signed XML, any other empties it.
    void SetXMLOriginal(const QByteArray &AXML);
    // The signed XML; signs first when not yet signed.
    const QByteArray &XMLAssinado();
    bool EstaAssinado() const { return !FXMLAssinado.isEmpty(); }
    // Loaded with its protocol: its bytes are the document.
    bool Protegido() const { return FProtegido; }

    QString NomeArq;
    QString NomeArqPDF;
    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;

    QString NumID() const; // the 44 digits of infCte's Id
    int cStat() const { return FCTe->procCTe.cStat; }
    QString Msg() const { return FCTe->procCTe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;
    bool Cancelado() const;

    QByteArray GerarXML();
    void Assinar();
    void Validar();
    bool VerificarAssinatura();
    // Reads a document (bare or in its envelope); false with the reason in ErroValidacao.
    bool LerXML(const QByteArray &AXML);
    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    bool GravarStream(QIODevice &AStream);
    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo();
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());
    // Whether the key in infCte's Id encodes the identification's fields (the check digit aside).
    bool ValidarConcatChave() const;
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                     const QStringList &sCC = {}, const QStringList &Anexos = {}, const QStringList &sReplyTo = {});
    void Imprimir();
    void ImprimirPDF();

    // Takes an authorisation protocol (protCTe as the authority sent it) into the document: its values
    // into procCTe and, when processed and its digVal is exactly the signature's DigestValue, the
    // authorised envelope as the current XML (the document is kept as authorised from then on). False
    // when the protocol is not for this signed document.
    bool AnexarProtocolo(const QByteArray &AProtCTe);

    // The element of the document's own model ("CTe", "CTeOS", "GTVe") by ide.modelo.
    QString ElementoDocumento() const;

private:
    void RecusarSeProtegido(const QString &AOperacao) const;
    [[noreturn]] void FalharValidacao(const QString &AInicio, const QString &AErro);

    RIDOzCTe &FOwner;
    std::unique_ptr<cte::TCTe> FCTe;
    QByteArray FXMLOriginal;
    QByteArray FXMLAssinado;
    bool FProtegido = false;
};

class TConhecimentos {
public:
    explicit TConhecimentos(RIDOzCTe &AOwner);
    ~TConhecimentos();
    TConhecimentos(const TConhecimentos &) = delete;
    TConhecimentos &operator=(const TConhecimentos &) = delete;

    Conhecimento &Add();
    Conhecimento &Insert(int Index);
    Conhecimento &Items(int Index) { return *FItens.at(static_cast<size_t>(Index)); }
    Conhecimento &operator[](int Index) { return Items(Index); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }
    // The first document of that key; nullptr when none.
    Conhecimento *PorChave(const QString &AChave);

    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString &Erros);
    // Each document of the text ends at the close of its own outer element (CTe, CTeOS, GTVe or
    // their envelopes), whatever kinds are mixed.
    bool LoadFromString(const QByteArray &AXMLString, bool AGerarCTe = false);
    bool LoadFromStream(QIODevice &AStream, bool AGerarCTe = false);
    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarCTe = false);
    bool GravarXML(const QString &PathNomeArquivo = QString());
    void VerificarDACTE() const;
    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice &AStream);

private:
    void Preparar(Conhecimento &C);
    RIDOzCTe &FOwner;
    std::vector<std::unique_ptr<Conhecimento>> FItens;
};
