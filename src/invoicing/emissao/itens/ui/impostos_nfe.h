#pragma once
// TFrmImpostosNFe ("Impostos da NFe"): five pages (ICMS, PIS, COFINS, IPI, Interestadual) over a
// copy of the item row. Each editor hands what the user entered to its rule of EdicaoImpostos as
// an explicit call, then every editor shows the copy again; no rule hangs on a widget signal of
// another editor. Without the right to change the taxes every page is read-only. "&Confirmar"
// leaves the copy confirmed for the caller to write; "C&ancelar" and Esc leave the row untouched.

#include "invoicing/emissao/itens/edicao_impostos.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nfeitens {

class TFrmImpostosNFe : public QDialog {
    Q_OBJECT
public:
    TFrmImpostosNFe(const ItemNota& item, RegimeEmitente regime, bool permiteAlterarImpostos, QWidget* parent = nullptr);
    ~TFrmImpostosNFe() override;

    const EdicaoImpostos& Edicao() const { return m_edicao; }
    // Set by "&Confirmar".
    bool AlterouImpostos() const { return m_edicao.Confirmado(); }

    QTabWidget* Paginas() const { return m_paginas; }
    // The editor of a column (by its nota2 name), for the tests.
    QWidget* Editor(const QString& coluna) const;
    QComboBox* ListaCst(ListaCstItem lista) const;
    QComboBox* TipoCalculoIpi() const { return m_tipoIpi; }
    QPushButton* BotaoConfirmar() const { return m_confirmar; }
    QPushButton* BotaoCancelar() const { return m_cancelar; }
    QLabel* Aviso() const { return m_aviso; }

    // Shows the copy in every editor, and the locks of the IPI mode and of the rights.
    void Mostrar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct EditorCampo;
    void montar();
    void entrou(const EditorCampo& e);

    EdicaoImpostos m_edicao;
    QTabWidget* m_paginas = nullptr;
    QComboBox* m_cst[4] = {};
    QComboBox* m_tipoIpi = nullptr;
    QPushButton* m_confirmar = nullptr;
    QPushButton* m_cancelar = nullptr;
    QLabel* m_aviso = nullptr;
    std::vector<std::unique_ptr<EditorCampo>> m_editores;
    bool m_mostrando = false;
};

}  // namespace nfeitens
