#pragma once
// RIDOzNFeDANFCeFortes: the NFC-e receipt on a roll (the DANFC-e) and the receipt of a cancelled
// NFC-e, to the printer, the preview, a PDF file or a stream. The roll is one page that grows with
// its content; its width is LarguraBobina pixels of 96 per inch (302 gives 80 mm).

#include "fiscal/print/danfe/danfeclasses.h"
#include "fiscal/print/danfe/rolo.h"

#include <memory>

enum RIDOzNFeDANFCeFiltro { fiNenhum, fiPDF };

class RIDOzNFeDANFCeFortes : public RIDOzNFeDANFCEClass {
public:
    RIDOzNFeDANFCeFortes();
    QString ClassName() const override { return QStringLiteral("RIDOzNFeDANFCeFortes"); }

    report::Fonte FonteLinhaItem;
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;

    void ImprimirDANFE(TNFe* nfe = nullptr) override;
    void ImprimirDANFECancelado(TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumido(TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(QIODevice* stream, TNFe* nfe = nullptr) override;
    void ImprimirEVENTO(TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice* stream, TNFe* nfe = nullptr) override;

    void Imprimir(bool resumido, RIDOzNFeDANFCeFiltro filtro = fiNenhum, QIODevice* stream = nullptr);
    void ImprimirCancelado(bool resumido, RIDOzNFeDANFCeFiltro filtro = fiNenhum, QIODevice* stream = nullptr);
    void AtribuirNFe(TNFe* nfe);

    // The layouts of the current document (tests and the PDF exports).
    std::shared_ptr<report::Relatorio> MontarVenda(bool resumido) const;
    std::shared_ptr<report::Relatorio> MontarCancelamento() const;
    // The QR code text and the consult address of the current document.
    QString TextoQRCode() const;
    QString URLConsulta() const;
    double LarguraPapelMm() const;

private:
    void creditoEFim(danfe::Rolo& rolo, report::Relatorio& r, const QString& sufixo) const;
    void ImprimirInterno(bool cancelado, bool resumido, QIODevice* stream, RIDOzNFeDANFCeFiltro filtro);
    TNFe* FNFe = nullptr;
};
