#pragma once
// The item detail dialogs of the NF-e grid: the customer's order number (TFrmInserirNPednaNFe),
// the firearm data (TFrmNfeArmas) and the import declaration (TFrmNfeDadosImportacao). The first
// two work on a copy of the item row: "&Confirmar" checks it and marks it changed for the caller
// to write; "C&ancelar" leaves the row as it was. The declaration dialog writes its own row.

#include "invoicing/emissao/itens/detalhes_item.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace funcoes {
class EditorValor;
}

namespace nfeitens {

class DialogoItemNFe : public QDialog {
    Q_OBJECT
public:
    DialogoItemNFe(const ItemNota& item, const QString& titulo, QWidget* parent);
    const ItemNota& Item() const { return m_item; }
    // Set by "&Confirmar" once the data pass their check.
    bool AlterouOutros() const { return m_alterou; }
    QPushButton* BotaoConfirmar() const { return m_confirmar; }
    QPushButton* BotaoCancelar() const { return m_cancelar; }

protected:
    // Copies the editors into the given copy of the item; the check's message, or empty.
    virtual QString lerEditores(ItemNota& item) = 0;
    void montarBotoes();
    void keyPressEvent(QKeyEvent* e) override;
    ItemNota m_item;

private:
    bool m_alterou = false;
    QPushButton* m_confirmar = nullptr;
    QPushButton* m_cancelar = nullptr;
};

class TFrmInserirNPednaNFe : public DialogoItemNFe {
    Q_OBJECT
public:
    TFrmInserirNPednaNFe(const ItemNota& item, QWidget* parent = nullptr);
    QLineEdit* NumeroPedido() const { return m_pedido; }
    QLineEdit* NumeroItem() const { return m_itemPedido; }

protected:
    QString lerEditores(ItemNota& item) override;

private:
    QLineEdit* m_pedido;
    QLineEdit* m_itemPedido;
};

class TFrmNfeArmas : public DialogoItemNFe {
    Q_OBJECT
public:
    TFrmNfeArmas(const ItemNota& item, QWidget* parent = nullptr);
    QLineEdit* Serial() const { return m_serial; }

protected:
    QString lerEditores(ItemNota& item) override;

private:
    QLineEdit* m_serial;
    QComboBox* m_tipo;
    QLineEdit* m_cano;
    QPlainTextEdit* m_descricao;
};

class TFrmNfeDadosImportacao : public QDialog {
    Q_OBJECT
public:
    TFrmNfeDadosImportacao(QSqlDatabase db, const NotaItens& nota, qint64 codigoProduto, QWidget* parent = nullptr);
    const DadosImportacao& Dados() const { return m_dados; }
    QComboBox* Uf() const { return m_uf; }
    QComboBox* Estado() const { return m_estado; }
    QComboBox* Cidade() const { return m_cidade; }
    QComboBox* ViaTransporte() const { return m_via; }
    QComboBox* Intermedio() const { return m_intermedio; }
    QLineEdit* NumeroDi() const { return m_di; }
    QLineEdit* CnpjAdquirente() const { return m_cnpj; }
    QLineEdit* UfAdquirente() const { return m_ufAdquirente; }
    QLineEdit* CodigoFabricante() const { return m_fabricante; }
    funcoes::EditorValor* Afrmm() const { return m_afrmm; }
    QPushButton* BotaoConfirmar() const { return m_confirmar; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void estadoEscolhido(int indice);
    void confirmar();

    QSqlDatabase m_db;
    DadosImportacao m_dados;
    QLineEdit* m_di;
    QDateEdit* m_data;
    QLineEdit* m_exportador;
    QComboBox* m_uf;
    QComboBox* m_estado;
    QComboBox* m_cidade;
    QDateEdit* m_dataDesembaraco;
    QComboBox* m_via;
    funcoes::EditorValor* m_afrmm;
    QComboBox* m_intermedio;
    QLineEdit* m_cnpj;
    QLineEdit* m_ufAdquirente;
    QLineEdit* m_fabricante;
    QPushButton* m_confirmar;
    QPushButton* m_cancelar;
};

}  // namespace nfeitens
