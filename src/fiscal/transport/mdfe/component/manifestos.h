#pragma once

// The document list of the MDF-e component over the framework's document frame (documentodfe.h): each
// item holds a TMDFe and declares its names, its fields, its schemas and modal block, and the DAMDFE
// as its print. Each manifest of a text ends at the close of its own outer element (MDFe or its
// envelopes); a load answers for the list's count, not only for what the text added.

#include "fiscal/framework/component/documentodfe.h"
#include "fiscal/transport/mdfe/component/mdfeexception.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RIDOzMDFe;

class Manifesto : public TDocumentoDFe {
public:
    explicit Manifesto(RIDOzMDFe &AOwner);
    ~Manifesto() override;

    mdfe::TMDFe &MDFe() { return *FMDFe; }
    const mdfe::TMDFe &MDFe() const { return *FMDFe; }

    int cStat() const { return FMDFe->procMDFe.cStat; }
    QString Msg() const { return FMDFe->procMDFe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;

    QByteArray GerarXML() override;
    // Reads a manifest (bare or in its envelope); false with the reason in ErroValidacao.
    bool LerXML(const QByteArray &AXML);
    QString CalcularPathArquivo() override;
    void Imprimir();
    void ImprimirPDF();

    // Takes an authorisation protocol (protMDFe as the authority sent it) into the manifest: its values
    // into procMDFe and, when authorised (100, 150) and its digVal is exactly the signature's DigestValue, the
    // authorised envelope built from the signed bytes as the current XML. False when the protocol is
    // not for this signed manifest.
    bool AnexarProtocolo(const QByteArray &AProtMDFe);

    QString ElementoDocumento() const override { return QStringLiteral("MDFe"); }

protected:
    QString IdDocumento() const override { return FMDFe->infMDFe.Id; }
    int NumeroDocumento() const override { return FMDFe->Ide.nMDF; }
    QString CNPJEmitente() const override { return FMDFe->Emit.CNPJCPF; }
    TSignature &Assinatura() override { return FMDFe->signature; }
    void LimparQRCode() override { FMDFe->infMDFeSupl.qrCodMDFe.clear(); }
    QString GerarQRCode() override;
    bool SalvarAoAssinar() override;
    QByteArray BlocoModal(const QString &ADocumento) const override;
    QString SchemaModal(const QString &ADocumento) override;
    QString SchemaDocumento() override;
    bool TemImpressao() const override;
    QString PastaPDF() const override;
    void ImprimirPDFDocumento() override { ImprimirPDF(); }
    void LancarExcecao(const QString &AMensagem) const override;

private:
    RIDOzMDFe &FOwner;
    std::unique_ptr<mdfe::TMDFe> FMDFe;
};

class TManifestos : public TListaDFe<Manifesto, RIDOzMDFe, ERIDOzMDFeException> {
public:
    explicit TManifestos(RIDOzMDFe &AOwner);
    ~TManifestos() override;

    void Imprimir();
    void ImprimirPDF();

protected:
    void Preparar(Manifesto &M) override;

private:
    void VerificarDAMDFE() const;
};
