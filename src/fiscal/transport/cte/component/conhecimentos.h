#pragma once

// The document list of the CT-e component over the framework's document frame (documentodfe.h): each
// item holds a TCTe (model 57, 67 or 64) and declares its names, its fields, the schemas of its own
// model and its modal block, and the DACTE as its print. Each document of a text ends at the close of
// its own outer element (CTe, CTeOS, GTVe or their envelopes), whatever kinds are mixed.

#include "fiscal/framework/component/documentodfe.h"
#include "fiscal/transport/cte/model/cteexception.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RIDOzCTe;

class Conhecimento : public TDocumentoDFe {
public:
    explicit Conhecimento(RIDOzCTe &AOwner);
    ~Conhecimento() override;

    cte::TCTe &CTe() { return *FCTe; }
    const cte::TCTe &CTe() const { return *FCTe; }

    QString NomeArqPDF;

    int cStat() const { return FCTe->procCTe.cStat; }
    QString Msg() const { return FCTe->procCTe.xMotivo; }
    bool Confirmado() const;
    bool Processado() const;
    bool Cancelado() const;

    QByteArray GerarXML() override;
    // Reads a document (bare or in its envelope); false with the reason in ErroValidacao.
    bool LerXML(const QByteArray &AXML);
    QString CalcularPathArquivo() override;
    // Whether the key in infCte's Id encodes the identification's fields (the check digit aside).
    bool ValidarConcatChave() const;
    void Imprimir();
    void ImprimirPDF();

    // Takes an authorisation protocol (protCTe as the authority sent it) into the document: its values
    // into procCTe and, when processed and its digVal is exactly the signature's DigestValue, the
    // authorised envelope as the current XML (the document is kept as authorised from then on). False
    // when the protocol is not for this signed document.
    bool AnexarProtocolo(const QByteArray &AProtCTe);

    // The element of the document's own model ("CTe", "CTeOS", "GTVe") by ide.modelo.
    QString ElementoDocumento() const override;

protected:
    QString IdDocumento() const override { return FCTe->infCTe.Id; }
    int NumeroDocumento() const override { return FCTe->ide.nCT; }
    QString CNPJEmitente() const override { return FCTe->Emit.CNPJ; }
    TSignature &Assinatura() override { return FCTe->signature; }
    void LimparQRCode() override { FCTe->infCTeSupl.qrCodCTe.clear(); }
    QString GerarQRCode() override;
    bool SalvarAoAssinar() override;
    bool ValidaModal() const override;
    QByteArray BlocoModal(const QString &ADocumento) const override;
    QString SchemaModal(const QString &ADocumento) override;
    QString SchemaDocumento() override;
    bool TemImpressao() const override;
    QString PastaPDF() const override;
    void ImprimirPDFDocumento() override { ImprimirPDF(); }
    void LancarExcecao(const QString &AMensagem) const override;

private:
    RIDOzCTe &FOwner;
    std::unique_ptr<cte::TCTe> FCTe;
};

class TConhecimentos : public TListaDFe<Conhecimento, RIDOzCTe, ERIDOzCTeException> {
public:
    explicit TConhecimentos(RIDOzCTe &AOwner);
    ~TConhecimentos() override;

    bool LoadFromStream(QIODevice &AStream, bool AGerarCTe = false);
    bool GravarXML(const QString &PathNomeArquivo = QString());
    void VerificarDACTE() const;
    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice &AStream);

protected:
    void Preparar(Conhecimento &C) override;
};
