#pragma once
// The windows of the NF-e service tools, thin over their rules: the service status (NF-e and
// NFC-e), the duplicate fix, the store's numbering and the profile rules. Each closes on Esc and
// moves the focus on Enter; every answer goes through the message host.

#include "invoicing/nfe/ferramentas/ajuste_duplicidade_nfe.h"
#include "invoicing/emissao/itens/regras_nfe.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nfeferramentas {

// Esc closes, Enter moves to the next control.
class JanelaFerramentaNFe : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // "&Confirmar" (running `confirmar`) and "C&ancelar" (closing) at the foot of the layout.
    void BotoesConfirmar(QBoxLayout* layout, std::function<void()> confirmar);
};

// "Status do Serviço NFe" / "Status do Serviço NFCe": `consulta` runs on a thread of its own and
// gives the text shown; what it raises is shown as an error.
class TFrmStatusServico : public JanelaFerramentaNFe {
public:
    TFrmStatusServico(const QString& titulo, std::function<QString()> consulta, QWidget* parent = nullptr);
    void Verificar();
    QPushButton* Botao() const { return m_botao; }
    QLabel* Status() const { return m_status; }

private:
    std::function<QString()> m_consulta;
    QPushButton* m_botao = nullptr;
    QLabel* m_status = nullptr;
};

// "Ajustar Duplicidade de NFe".
class TFrmAjustaDuplicidadeNFe : public JanelaFerramentaNFe {
public:
    // `escolherArquivo`: the file-open dialog (tests answer it).
    TFrmAjustaDuplicidadeNFe(AjusteDuplicidadeNFe& ajuste, QWidget* parent = nullptr);
    std::function<QString()> escolherArquivo;

    void Carregar();
    void Atualizar();
    QComboBox* Loja() const { return m_loja; }
    QLineEdit* Arquivo() const { return m_arquivo; }
    QLineEdit* Numero() const { return m_numero; }
    QLineEdit* Chave() const { return m_chave; }
    QLineEdit* Recibo() const { return m_recibo; }
    QLineEdit* Protocolo() const { return m_protocolo; }
    QLineEdit* Cliente() const { return m_cliente; }

private:
    AjusteDuplicidadeNFe& m_ajuste;
    std::optional<XmlDuplicidade> m_xml;
    QComboBox* m_loja = nullptr;
    QLineEdit* m_arquivo = nullptr;
    QPushButton* m_carregar = nullptr;
    QLineEdit* m_numero = nullptr;
    QLineEdit* m_chave = nullptr;
    QLineEdit* m_recibo = nullptr;
    QLineEdit* m_cliente = nullptr;
    QLineEdit* m_protocolo = nullptr;
    QPlainTextEdit* m_texto = nullptr;
};

// "Alterar Numeração inicial NFe" of a store.
class TFrmAlteraNumNFe : public JanelaFerramentaNFe {
public:
    TFrmAlteraNumNFe(QSqlDatabase db, int loja, QWidget* parent = nullptr);
    void Confirmar();
    QLineEdit* Valor() const { return m_valor; }

private:
    QSqlDatabase m_db;
    int m_loja;
    QLineEdit* m_valor = nullptr;
};

// "Regras NFe".
class TFrmRegrasNFe : public JanelaFerramentaNFe {
public:
    TFrmRegrasNFe(QSqlDatabase db, QWidget* parent = nullptr);
    // The CFOP profile look-up of a field (its button or F6): the chosen codigo, or nothing.
    std::function<std::optional<qint64>()> pesquisarPerfil;

    void Confirmar();
    QCheckBox* Usar() const { return m_usar; }
    // The field of a state ("AC".."TO") or of "possui_ip".
    QLineEdit* Campo(const QString& nome) const;
    void Pesquisar(QLineEdit* campo);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QSqlDatabase m_db;
    QCheckBox* m_usar = nullptr;
    std::map<QString, QLineEdit*> m_campos;
};

}  // namespace nfeferramentas
