#pragma once

// The document list of the NF-e component (unit VIRaNFeNotasFiscais): each item holds a TNFe and its
// XML, signs it (an NFC-e gets its QR code inside the signed bytes), validates it against the
// authority's schema, saves it under its standard name and hands it to the print component.
//
// The XML texts of an item are UTF-8 bytes (QByteArray): the bytes signed are the bytes sent and
// saved. Reading a document back into the TNFe goes through TLeitorNFe, which the full reader
// replaces; the default reads the identification, totals, signature and protocol that the services
// need.

#include "fiscal/nfe/model/nfeexception.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class RIDOzNFe;
class TConfiguracoesNFe;
class NotaFiscal;

// Reads a document's XML (an NFe or an nfeProc, namespace declarations removed) into a TNFe.
using TLeitorNFe = std::function<bool(const QString &AXML, TNFe &ANFe)>;
void SetLeitorNFe(TLeitorNFe ALeitor); // empty: the NF-e reader (TNFe::SetXMLString)

// How the component hands its documents, its event batch and its voiding to the print component
// (DANFE or NFC-e receipt): the prints' adapter (TImpressaoDANFe) attaches here, so this library
// links no print layout. A print the hand-off does not offer raises its name.
class TImpressaoNFe {
public:
    virtual ~TImpressaoNFe() = default;
    virtual void ImprimirDANFE(NotaFiscal *ANota) = 0; // nullptr: every document of the component
    virtual void ImprimirDANFEPDF(NotaFiscal *ANota) = 0;
    virtual void ImprimirEVENTO(NotaFiscal *) { NaoImplementado(QStringLiteral("ImprimirEVENTO")); }
    virtual void ImprimirEVENTOPDF(NotaFiscal *) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }
    virtual void ImprimirINUTILIZACAO(NotaFiscal *) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO")); }
    virtual void ImprimirINUTILIZACAOPDF(NotaFiscal *) { NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF")); }
    // The file the last PDF print wrote.
    virtual QString ArquivoPDF() const { return QString(); }

protected:
    [[noreturn]] static void NaoImplementado(const QString &AOperacao)
    {
        throw ERIDOzNFeException(AOperacao + QStringLiteral(" não implementado na impressão associada"));
    }
};

class NotaFiscal {
public:
    explicit NotaFiscal(RIDOzNFe &AOwner);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal &) = delete;
    NotaFiscal &operator=(const NotaFiscal &) = delete;

    TNFe &NFe() { return *FNFe; }
    const TNFe &NFe() const { return *FNFe; }

    // The signed XML; signs first when not yet signed.
    const QByteArray &XMLAssinado();
    bool EstaAssinada() const { return !FXMLAssinado.isEmpty(); }
    const QByteArray &XMLOriginal() const { return FXMLOriginal; }
    // Stores the text; a signed text is also the signed XML, any other empties it.
    void SetXMLOriginal(const QByteArray &AXML);

    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;
    QString NomeArq;

    int cStat() const { return FNFe->procNFe.cStat; }
    QString Msg() const { return FNFe->procNFe.xMotivo; }
    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    QString NumID() const; // the 44 digits of the infNFe Id

    QByteArray GerarXML();
    bool LerXML(const QByteArray &AXML);
    void Assinar();
    void Validar();
    bool VerificarAssinatura();
    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo();
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());
    void Imprimir();
    void ImprimirPDF();
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                     const QStringList &sCC = {}, const QStringList &Anexos = {}, const QStringList &sReplyTo = {});

    // Attaches a protocol and, when it is processed, builds the nfeProc (journal first, then the
    // document folders). Used by the authorisation, receipt and consultation services.
    void AnexarProtocolo(const TProcNFe &AProt, const QByteArray &AXMLProt, const QString &AVersao);
    void LimparProtocolo();

private:
    RIDOzNFe &FOwner;
    std::unique_ptr<TNFe> FNFe;
    QByteArray FXMLAssinado;
    QByteArray FXMLOriginal;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(RIDOzNFe &AOwner);
    ~TNotasFiscais();

    NotaFiscal &Add();
    NotaFiscal &Insert(int Index);
    NotaFiscal &Items(int Index) { return *FItens.at(static_cast<size_t>(Index)); }
    NotaFiscal &operator[](int Index) { return Items(Index); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }
    // The first document of that key; nullptr when none.
    NotaFiscal *PorChave(const QString &AChave);

    void Assinar();
    void Validar();
    void GerarNFe();
    bool VerificarAssinatura(QString &Erros);
    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe = false);
    bool LoadFromString(const QByteArray &AXMLString, bool AGerarNFe = false);
    bool GravarXML(const QString &PathNomeArquivo = QString());
    void Imprimir();
    void ImprimirPDF();

private:
    void Preparar(NotaFiscal &N);
    RIDOzNFe &FOwner;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
};
