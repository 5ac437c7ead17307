#pragma once
// Running a report to its destination, as the report forms and the fiscal prints do: the options
// window ("Opções De Impressão": preview, printer or PDF file), the status window while pages are
// made ("Gerando Página %p"), then the modal preview, the printer or the file. The windows go
// through a host, so tests answer them from a script and no dialog waits offscreen.

#include "paginas.h"
#include "pintor.h"
#include "relatorio.h"

#include <QString>

#include <optional>

namespace report {

enum class Destino { Visualizar, Impressora, Arquivo };

struct ConfiguracaoSaida {
    bool mostraSetup = true;        // the options window (with a preview) or the printer dialog (without)
    bool mostraStatus = true;
    bool mostraPreview = true;
    bool previewMaximizado = true;
    QString tituloSetup = QStringLiteral("Opções De Impressão");
    QString tituloStatus = QStringLiteral("Status");
    QString tituloPreview = QStringLiteral("Visualização Da Impressão");
    QString textoStatus = QStringLiteral("Gerando Página %p");
    TrabalhoImpressao trabalho;     // printer and copies of this job only
    QString arquivoPdf;             // destination file (Destino::Arquivo)
};

struct Escolha {
    Destino destino = Destino::Visualizar;
    TrabalhoImpressao trabalho;
    QString arquivo;
};

class HostSaida {
public:
    virtual ~HostSaida() = default;
    // The options window; nullopt when the user cancels.
    virtual std::optional<Escolha> opcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial) = 0;
    // The printer dialog; nullopt when cancelled.
    virtual std::optional<TrabalhoImpressao> dialogoImpressora(const TrabalhoImpressao& inicial) = 0;
    virtual void status(const ConfiguracaoSaida& cfg, const QString& texto, bool fim) = 0;
    // The modal preview.
    virtual void visualizar(const Documento& doc, const ConfiguracaoSaida& cfg) = 0;
    // The preview of pages laid out as they are shown; by default every page is laid out first
    // (with the status window) and shown by visualizar().
    virtual void visualizarPaginas(FontePaginas& fonte, const ConfiguracaoSaida& cfg);
};

// The host in use: the one installed, else the program's windows when there is a display, else a
// host that shows nothing (offscreen runs). Called on another thread than the windows', the
// program's windows are reached through the window thread only (nothing asked, the status sent
// there, a preview shown there).
HostSaida* hostSaida();
void setHostSaida(HostSaida* host);  // nullptr: the program's windows
// The windows of the program register themselves here (the window layer sits above this one).
void registrarHostPadrao(HostSaida* (*fabrica)());

// The result of a run.
struct ResultadoSaida {
    bool executado = false;     // false when the user cancelled the options
    Destino destino = Destino::Visualizar;
    Documento documento;        // a document run as laid out; a report's pages are not kept
    int paginas = 0;            // pages sent to the printer or the file (the preview: laid out)
    QString erro;
};

// The report's pages go to the destination as they are laid out, one page held at a time.
ResultadoSaida executar(Relatorio& relatorio, const ConfiguracaoSaida& cfg);
// The same for a document already laid out.
ResultadoSaida executar(Documento doc, const ConfiguracaoSaida& cfg);

// A host that answers from a script and records what it was asked (tests).
class HostSaidaRoteiro : public HostSaida {
public:
    HostSaidaRoteiro();   // installs itself
    ~HostSaidaRoteiro() override;
    std::optional<Escolha> opcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial) override;
    std::optional<TrabalhoImpressao> dialogoImpressora(const TrabalhoImpressao& inicial) override;
    void status(const ConfiguracaoSaida& cfg, const QString& texto, bool fim) override;
    void visualizar(const Documento& doc, const ConfiguracaoSaida& cfg) override;

    std::optional<Destino> destino = Destino::Visualizar;  // nullopt: cancel
    QString arquivo;
    int opcoesMostradas = 0;
    int dialogosImpressora = 0;
    QStringList textosStatus;
    std::vector<Documento> visualizados;
    std::vector<ConfiguracaoSaida> configuracoes;
};

}  // namespace report
