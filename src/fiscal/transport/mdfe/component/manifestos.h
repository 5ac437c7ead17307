#pragma once

// The document list of the MDF-e component: each item holds a TMDFe and its XML, signs it (the
// QR-code supplement goes into the signed bytes, infMDFe untouched), validates its modal block and
// then the manifest against the schemas, checks its signature, names and saves its file, and hands it
// to the mailer and the print component.
//
// The XML texts are UTF-8 bytes: the bytes signed are the bytes sent and saved. A manifest loaded with
// its authorisation protocol keeps the bytes it came with: it is never generated nor signed again.

#include "fiscal/transport/mdfe/component/mdfeexception.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RIDOzMDFe;

class Manifesto {
public:
    explicit Manifesto(RIDOzMDFe &AOwner);
    ~Manifesto();
    Manifesto(const Manifesto &) = delete;
    Manifesto &operator=(const Manifesto &) = delete;

    mdfe::TMDFe &MDFe() { return *FMDFe; }
    const mdfe::TMDFe &MDFe() const { return *FMDFe; }

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }
    // Stores the text as UTF-8 (a text without an UTF-8 declaration gets one); a signed text is also
    // the signed XML, any other empties it.
    void SetXMLOriginal(const QByteArray &AXML);
    // The signed XML; signs first when not yet signed.
    const QByteArray &XMLAssinado();
    bool EstaAssinado() const { return !FXMLAssinado.isEmpty(); }
    // Loaded with its protocol (or authorised since): its bytes are the manifest.
    bool Protegido() const { return FProtegido; }

    QString NomeArq;
    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;

    QString NumID() const; // the 44 digits of infMDFe's Id
    int cStat() const { return FMDFe->procMDFe.cStat; }
    QString Msg() const { return FMDFe->procMDFe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;

    QByteArray GerarXML();
    void Assinar();
    void Validar();
    bool VerificarAssinatura();
    // Reads a manifest (bare or in its envelope); false with the reason in ErroValidacao.
    bool LerXML(const QByteArray &AXML);
    bool GravarXML(const QString &NomeArquivo = QString(), const QString &PathArquivo = QString());
    bool GravarStream(QIODevice &AStream);
    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo();
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = QString(), QString PathArquivo = QString());
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                     const QStringList &sCC = {}, const QStringList &Anexos = {}, const QStringList &sReplyTo = {});
    void Imprimir();
    void ImprimirPDF();

    // Takes an authorisation protocol (protMDFe as the authority sent it) into the manifest: its values
    // into procMDFe and, when authorised (100, 150) and its digVal is exactly the signature's DigestValue, the
    // authorised envelope built from the signed bytes as the current XML. False when the protocol is
    // not for this signed manifest.
    bool AnexarProtocolo(const QByteArray &AProtMDFe);

private:
    void RecusarSeProtegido(const QString &AOperacao) const;
    [[noreturn]] void FalharValidacao(const QString &AInicio, const QString &AErro);

    RIDOzMDFe &FOwner;
    std::unique_ptr<mdfe::TMDFe> FMDFe;
    QByteArray FXMLOriginal;
    QByteArray FXMLAssinado;
    bool FProtegido = false;
};

class TManifestos {
public:
    explicit TManifestos(RIDOzMDFe &AOwner);
    ~TManifestos();
    TManifestos(const TManifestos &) = delete;
    TManifestos &operator=(const TManifestos &) = delete;

    Manifesto &Add();
    Manifesto &Items(int Index) { return *FItens.at(static_cast<size_t>(Index)); }
    Manifesto &operator[](int Index) { return Items(Index); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }
    // The first manifest of that key; nullptr when none.
    Manifesto *PorChave(const QString &AChave);

    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString &Erros);
    // Each manifest of the text ends at the close of its own outer element (MDFe or its envelopes).
    bool LoadFromString(const QByteArray &AXMLString, bool AGerarMDFe = false);
    bool LoadFromFile(const QString &CaminhoArquivo, bool AGerarMDFe = false);
    void Imprimir();
    void ImprimirPDF();

private:
    void VerificarDAMDFE() const;
    void Preparar(Manifesto &M);
    RIDOzMDFe &FOwner;
    std::vector<std::unique_ptr<Manifesto>> FItens;
};
