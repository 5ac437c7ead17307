#pragma once
// The windows of the report engine: the options window, the status window and the modal preview
// ("Visualização Da Impressão": page through, zoom, save as PDF, print). Thin widgets over the page
// model; HostSaidaJanelas shows them for saida.h. The preview of a report lays out the pages it
// shows: the first page is on the screen while the rest is still to be made.

#include "platform/report/saida.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QSpinBox;
class QComboBox;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace report {

class TelaVisualizacao : public QDialog {
    Q_OBJECT
public:
    TelaVisualizacao(Documento doc, const ConfiguracaoSaida& cfg, QWidget* parent = nullptr);
    // Over pages laid out as they are shown (the source outlives the window).
    TelaVisualizacao(FontePaginas& fonte, const ConfiguracaoSaida& cfg, QWidget* parent = nullptr);

    int paginaAtual() const { return pagina_; }
    double zoom() const { return zoom_; }
    QString textoPagina() const;   // "Página 1 de 3"
    QImage imagemAtual() const;

    void primeira();
    void anterior();
    void proxima();
    void ultima();
    void irPara(int pagina);       // 0-based
    void ampliar();
    void reduzir();
    void setZoom(double z);
    // Save: asks for a file (PDF first among the types) and writes it. The chooser can be replaced.
    bool salvar();
    bool salvarComo(const QString& arquivo);
    bool imprimir();

    std::function<QString()> escolherArquivo;   // default: the file dialog
    QPushButton* botao(const QString& nome) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void montar();
    void mostrar();
    void contarPaginas();
    int quantidade() const;
    Documento doc_;
    std::unique_ptr<FontePaginas> propria_;   // over doc_
    FontePaginas* fonte_ = nullptr;
    ConfiguracaoSaida cfg_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    bool contagemPedida_ = false;
    QLabel* imagem_ = nullptr;
    QLabel* rotulo_ = nullptr;
    QScrollArea* rolagem_ = nullptr;
};

class TelaOpcoes : public QDialog {
    Q_OBJECT
public:
    TelaOpcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial, QWidget* parent = nullptr);
    Escolha escolha() const;
    QRadioButton* visualizar = nullptr;
    QRadioButton* impressora = nullptr;
    QRadioButton* arquivo = nullptr;
    QComboBox* impressoras = nullptr;
    QSpinBox* copias = nullptr;
    QLineEdit* nomeArquivo = nullptr;
};

class HostSaidaJanelas : public HostSaida {
public:
    std::optional<Escolha> opcoes(const ConfiguracaoSaida& cfg, const Escolha& inicial) override;
    std::optional<TrabalhoImpressao> dialogoImpressora(const TrabalhoImpressao& inicial) override;
    void status(const ConfiguracaoSaida& cfg, const QString& texto, bool fim) override;
    void visualizar(const Documento& doc, const ConfiguracaoSaida& cfg) override;
    void visualizarPaginas(FontePaginas& fonte, const ConfiguracaoSaida& cfg) override;

private:
    QDialog* status_ = nullptr;
    QLabel* textoStatus_ = nullptr;
};

// Installs the windows as the default host of the engine (called by the program at start-up).
void usarJanelas();

// How the windows above run them modal: the program gives its runner, which keeps the keys typed as
// a window opens (the Enter or Esc typed right behind the key that ran a report); exec() without one.
void definirExecucaoModal(std::function<int(QDialog&)> executar);

}  // namespace report
