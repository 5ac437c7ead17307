#pragma once
// "Parâmetros Gerais": the station's fiscal parameters, a thin window over TEditorParametrosNFE.
// Its pages and fields are rows of one binding table (page, column, caption, how the column
// encodes the widget's value); "&Confirmar" writes the copy and re-applies the configuration once,
// "C&ancelar", Esc or closing drop it, asking when something changed.

#include "fiscal/nfe/config/estacao/editor_parametros.h"

#include <QDialog>

#include <functional>
#include <map>

class QTabWidget;
class QLabel;

class TFrmParametrosNFE : public QDialog {
public:
    // `atualizar`: the configuration run; `escolherCertificado`: the store's picker (empty: cancelled).
    TFrmParametrosNFE(QSqlDatabase db, int estacao, int loja, std::function<void()> atualizar,
                      std::function<QString()> escolherCertificado = {}, QWidget* parent = nullptr);

    fiscalconfig::TEditorParametrosNFE& Editor() { return editor_; }
    QWidget* Campo(const QString& coluna) const;
    QTabWidget* Paginas() const { return paginas_; }
    // The page's widgets into the copy (the form does it on every change).
    void LerCampos();
    bool Confirmar();
    void Cancelar();
    // "Importar certificado": the file checked and copied into the store; its serial and password
    // fill the fields. The reason when refused, empty when imported.
    QString ImportarCertificado(const QString& arquivo, const QString& senha);

    // How a column stores its widget's value.
    enum class Codificacao { Texto, SimNao, ZeroUm, Booleano, Segredo, Lista };
    struct Ligacao {
        const char* pagina;
        const char* coluna;
        const char* legenda;
        Codificacao codificacao;
        const char* itens = nullptr;  // a list's items, separated by '|'
    };
    static const std::vector<Ligacao>& Ligacoes();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montar();
    void mostrarValores();
    bool podeDescartar();

    fiscalconfig::TEditorParametrosNFE editor_;
    std::function<void()> atualizar_;
    std::function<QString()> escolherCertificado_;
    QTabWidget* paginas_;
    std::map<QString, QWidget*> campos_;
    bool fechando_ = false;
};
