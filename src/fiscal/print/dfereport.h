#pragma once
// The base of every fiscal print component (DANFE, DACTE, DAMDFE, events, voidings, the NFC-e and
// SAT receipts): the print settings they share, the two number formatters of quantities and unit
// values, and TDFeReportFortes, the routines that apply the settings to a report of the engine and
// do the small graphic jobs of every layout. Printer and copies belong to each job, never to the
// process; the program's folder is the data folder.

#include "fiscal/framework/pcnconversao.h"
#include "platform/report/mascara.h"
#include "platform/report/relatorio.h"
#include "platform/report/saida.h"

#include <QByteArray>
#include <QImage>
#include <QString>


class TCasasDecimais {
public:
    QString Name() const { return QStringLiteral("CasasDecimais"); }
    TDetFormato Formato() const { return m_formato; }
    void SetFormato(TDetFormato f) { m_formato = f; }
    int qCom() const { return m_qCom; }
    void SetqCom(int v);             // clamped to 0..4
    int vUnCom() const { return m_vUnCom; }
    void SetvUnCom(int v);           // clamped to 0..10
    QString MaskqCom() const { return m_maskqCom; }
    void SetMaskqCom(const QString& m) { m_maskqCom = m; }
    QString MaskvUnCom() const { return m_maskvUnCom; }
    void SetMaskvUnCom(const QString& m) { m_maskvUnCom = m; }

private:
    TDetFormato m_formato = tdetInteger;
    int m_qCom = 2;
    int m_vUnCom = 2;
    QString m_maskqCom = QStringLiteral(",0.00");
    QString m_maskvUnCom = QStringLiteral(",0.00");
};

struct TExpandeLogoMarcaConfig {
    QString Name() const { return QStringLiteral("ExpandeLogoMarcaConfig"); }
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class RIDOzDFeReport {
public:
    RIDOzDFeReport();
    virtual ~RIDOzDFeReport() = default;

    // design-time state of a form designer: only margins and the PDF folder look at it
    bool Projetando = false;

    QString Impressora;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    bool UsaSeparadorPathPDF = false;
    QByteArray Logo;                 // a file name, or the picture's bytes
    QString Sistema = QStringLiteral("Emitido pelo sistema QVR");
    QString Usuario;
    QString Site;
    QString Email;
    bool ExpandeLogoMarca = false;
    bool AlterarEscalaPadrao = false;   // kept for the layouts that set it; the engine lays out in one scale
    int NovaEscala = 96;
    bool FormularioContinuo = false;

    QString NomeDocumento() const { return m_nomeDocumento; }
    void SetNomeDocumento(const QString& valor);
    int NumCopias() const { return m_numCopias; }
    void SetNumCopias(int valor);    // values below 0 are ignored
    QString PathPDF() const { return GetPathPDF(); }
    QString GetPathPDF() const;
    void SetPathPDF(const QString& valor);
    QString ArquivoPDF() const { return m_arquivoPDF; }

    double MargemSuperior() const { return m_margemSuperior; }
    double MargemInferior() const { return m_margemInferior; }
    double MargemEsquerda() const { return m_margemEsquerda; }
    double MargemDireita() const { return m_margemDireita; }
    void SetMargemSuperior(double v) { definirMargem(m_margemSuperior, v); }
    void SetMargemInferior(double v) { definirMargem(m_margemInferior, v); }
    void SetMargemEsquerda(double v) { definirMargem(m_margemEsquerda, v); }
    void SetMargemDireita(double v) { definirMargem(m_margemDireita, v); }

    TCasasDecimais& CasasDecimais() { return m_casas; }
    const TCasasDecimais& CasasDecimais() const { return m_casas; }
    TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return m_expande; }
    const TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return m_expande; }

    virtual QString GetSeparadorPathPDF(const QString& APath) const { return APath; }
    virtual QString FormatarQuantidade(const Decimal& dValor, bool dForcarDecimais = true) const;
    virtual QString FormatarValorUnitario(const Decimal& dValor) const;
    QString FormatarQuantidade(const QString& valor, bool dForcarDecimais = true) const;
    QString FormatarValorUnitario(const QString& valor) const;

    // The print layouts record the file (or files, joined by CR LF) their export wrote.
    void DefinirArquivoPDF(const QString& arquivos) { m_arquivoPDF = arquivos; }

private:
    void definirMargem(double& m, double v)
    {
        if (Projetando && v == 0) return;
        m = v;
    }
    QString m_nomeDocumento;
    int m_numCopias = 1;
    QString m_pathPDF;
    QString m_arquivoPDF;
    double m_margemSuperior = 8;
    double m_margemInferior = 8;
    double m_margemEsquerda = 6;
    double m_margemDireita = 5.1;
    TCasasDecimais m_casas;
    TExpandeLogoMarcaConfig m_expande;
};

// The mask a decimal count stands for: "0", or ",0." and n zeros.
QString MascaraDeCasas(int casas);

// A PDF export being prepared: its file and whether the status window shows.
struct TFiltroPDF {
    QString FileName;
    bool ShowProgress = true;
};

class TDFeReportFortes {
public:
    TDFeReportFortes() = delete;

    // Output settings of one job from the component: status, printer dialog (only without preview),
    // preview; printer, copies and duplex travel with the job. NumCopias 0 prints one copy on the
    // current printer.
    static void AjustarReport(report::ConfiguracaoSaida& saida, const RIDOzDFeReport& config);
    static void AjustarMargem(report::Relatorio& relatorio, const RIDOzDFeReport& config);
    // Throws Exception with the message to show; nothing is written then.
    static void AjustarFiltroPDF(TFiltroPDF& filtro, const RIDOzDFeReport& config, const QString& AFile);
    static void AjustarFiltroStream(TFiltroPDF& filtro, const RIDOzDFeReport& config);
    // PNG, JPEG or BMP from a file or from the bytes themselves, within the size and pixel caps.
    static bool CarregarLogo(QImage& imagem, const QByteArray& ALogo);
    static void DiminuirFonteSeNecessario(report::Item& memo, int TamanhoMinimo);
    static QString EspacejarTextoGrafico(const QString& AText, double AWidth, const report::Fonte& AFonte);
    static void AjustarLogo(report::Item& imagem, const TExpandeLogoMarcaConfig& config);

    // Runs a layout with the component's settings (preview, printer or dialog); a printer that cannot
    // be reached throws Exception with its message.
    static report::ResultadoSaida Imprimir(report::Relatorio& relatorio, const RIDOzDFeReport& config);
    // Exports a layout to a PDF file; records it in ArquivoPDF. Throws Exception on failure.
    static QString ExportarPDF(report::Relatorio& relatorio, RIDOzDFeReport& config, const QString& AFile);

    static constexpr qint64 kTamanhoMaximoLogo = 8 * 1024 * 1024;
    static constexpr qint64 kPixelsMaximoLogo = 25'000'000;
};
