#pragma once
// "Emissão de NFSE": one service invoice with its taker, service lines and taxes, a thin window over
// nfse::TEditorNotaServico. Its header pages are the shared settings page frame over the invoice's
// bindings; the taker's data and the lines grid sit on their pages beside them.

#include "invoicing/nfse/edicao.h"
#include "shell/principal/parametros/ligacoes.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace parametros {
class PaginasParametros;
}

namespace nfse {

// The invoice's header as bindings for the page frame: the state and city of the service by their
// names, the emission date as dd/MM/yyyy, amounts with two decimals; computed amounts read-only and
// nothing editable while the invoice is not being edited.
class TLigacoesNotaServico : public parametros::FonteLigacoes {
public:
    explicit TLigacoesNotaServico(TEditorNotaServico& editor);
    QSqlDatabase Banco() const override;
    const std::vector<parametros::Pagina>& Paginas() const override;
    QVariant Valor(const QString& tabela, const parametros::Ligacao& l) const override;
    QString Definir(const QString& tabela, const parametros::Ligacao& l, const QVariant& valor) override;
    bool Habilitado(const QString& tabela, const QString& coluna) const override;
    QStringList Itens(const parametros::Ligacao& l) const override;
    bool SegredoGuardado(const QString&, const QString&) const override { return false; }
    // After the taker changed (its data shown again).
    std::function<void()> aoMudarCliente;

private:
    TEditorNotaServico& editor_;
};

class TFrmEmitirNFSE : public QWidget {
public:
    TFrmEmitirNFSE(QSqlDatabase db, EmitenteNFSe emitente, QWidget* parent = nullptr);

    TEditorNotaServico& Editor() { return editor_; }
    parametros::PaginasParametros* Paginas() const { return paginas_; }
    QWidget* Campo(const QString& coluna) const;
    QTableWidget* Grade() const { return grade_; }
    QPushButton *incluir = nullptr, *alterar = nullptr, *salvar = nullptr, *incluirServico = nullptr, *excluirServico = nullptr;

    void NovaNota();
    void AlterarNota();
    void AbrirNota(int numero);
    void SalvarNota();
    // "[F2] - Incluir": a line of the service of that code (asked in the grid's code cell).
    void IncluirServico(const QString& codigo);
    void ExcluirServico();

    // The service code asked for a new line (a dialog by default; tests answer it).
    std::function<QString()> pedirServico;
    // After closing: the desk's list read again.
    std::function<void()> aoFechar;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void mostrar();
    void mostrarLinhas();
    void mostrarTomador();
    void habilitar();

    TEditorNotaServico editor_;
    TLigacoesNotaServico ligacoes_;
    parametros::PaginasParametros* paginas_ = nullptr;
    QTableWidget* grade_ = nullptr;
    std::vector<QLabel*> tomador_;
    bool carregando_ = false;
};

}  // namespace nfse
