#pragma once
// "Emissão de CTe (Conhecimento de Transporte Eletrônico)": the thin window over the CT-e entry
// (entrada_cte.h). F2 "Novo", F3 "Alterar", F4 "Salvar e Gerar"; the generation runs on the CT-e
// desk's worker. The fields here are those the checks ask for, the parties, the lists, the
// endorsement and "Globalizado"; the rest of the row keeps what it holds.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/entrada_cte.h"
#include "invoicing/transport/mesa_transporte.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace transportdesk {

class TFrmEmitirCTe : public QWidget {
public:
    TFrmEmitirCTe(QSqlDatabase db, nfedesk::Trabalhador<MesaTransporte>& trabalhador, QWidget* parent = nullptr);
    ~TFrmEmitirCTe() override;

    // The management desk's double-click: an existing CT-e.
    bool Abrir(int numero);
    void Novo();
    void Alterar();
    void SalvarEGerar();
    // Told after each generation and when the window closes (the management desk lists again).
    std::function<void()> aoMudar;

    EntradaCTe& Entrada() { return m_entrada; }
    QLineEdit* Campo(const QString& nome) const;
    QCheckBox* Globalizado() const { return m_globalizado; }
    QPushButton* BotaoNovo() const { return m_novo; }
    QPushButton* BotaoAlterar() const { return m_alterar; }
    QPushButton* BotaoSalvar() const { return m_salvar; }
    QPushButton* BotaoIncluirNota() const { return m_incluirNota; }
    QPushButton* BotaoIncluirUnidade() const { return m_incluirUnidade; }

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    void Gravar();
    void AtualizarBotoes();
    void Carregar();

    EntradaCTe m_entrada;
    nfedesk::Trabalhador<MesaTransporte>& m_trabalhador;
    QPushButton* m_novo = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_incluirNota = nullptr;
    QPushButton* m_incluirUnidade = nullptr;
    QCheckBox* m_globalizado = nullptr;
    std::vector<std::pair<QString, QLineEdit*>> m_campos;
};

}  // namespace transportdesk
