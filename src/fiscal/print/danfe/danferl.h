#pragma once
// RIDOzNFeDANFeRL: the DANFE print component of the system. It picks the layout by TipoDANFE, builds
// one report per document, chains them into one job for the printer or preview, and writes PDF
// files (later files of one name get "-2", "-3", ... so none is lost) or one PDF of all documents
// into a stream. Layouts are built by functions of the document and the component (danfelayouts.h).

#include "fiscal/print/danfe/danfeclasses.h"

#include <memory>

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

struct TFonte {
    QString Name() const { return QStringLiteral("Fonte"); }
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteInformacoesComplementares = 8;
    int TamanhoFonteDemaisCampos = 8;
};

class RIDOzNFeDANFeRL : public RIDOzNFeDANFEClass {
public:
    RIDOzNFeDANFeRL();
    QString ClassName() const override { return QStringLiteral("RIDOzNFeDANFeRL"); }

    QString MarcadAgua;
    int LarguraCodProd = 54;
    TFonte& Fonte() { return FFonte; }
    const TFonte& Fonte() const { return FFonte; }
    bool ExibeEAN() const { return FExibeEAN; }
    virtual void SetExibeEAN(bool v) { FExibeEAN = TipoDANFE() == tiRetrato ? false : v; }
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    bool LogoemCima = false;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

    void SetTipoDANFE(TpcnTipoImpressao valor) override;
    void ImprimirDANFE(TNFe* nfe = nullptr) override;
    void ImprimirDANFECancelado(TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe = nullptr) override;
    void ImprimirEVENTO(TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice* stream, TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAO(TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(QIODevice* stream, TNFe* nfe = nullptr) override;

    // The report of one document in the chosen layout (difPDF: the PDF narrowing of left fields).
    std::shared_ptr<report::Relatorio> MontarRelatorio(const TNFe& nfe, double difPDF) const;
    // The file the next PDF of the document goes to (folder, standard or given name).
    QString NomeArquivoPDF(const TNFe& nfe) const;
    QString NomeArquivoPDF(const QString& nomePadrao) const;

private:
    // Each event with the document it belongs to, by the pairing rules of printers and files.
    QList<QPair<const TEventoNFeImpressao*, TNFe*>> EventosComNotas(TNFe* nfe) const;
    TFonte FFonte;
    bool FExibeEAN = false;
};

// The PDF document information of a DANFE.
QString TituloPDFDANFE(const TNFe& nfe, const QString& prefixo = QStringLiteral("DANFE - Nota fiscal nº "));
QString PalavrasChavePDFDANFE(const TNFe& nfe, bool comValor = true);
