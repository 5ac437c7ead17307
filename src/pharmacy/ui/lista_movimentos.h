#pragma once
// The movement list the entries, the sales and the losses share: the movements by launch number,
// the cursor on the last; a posted row bold black on light green, an unposted one on light red; by
// the current row's `lancado` post or reverse enabled, the unposted rows' cells typed straight in
// (where the list allows it), saved as they change and only while the row is still unposted; the
// caption naming the row. Posting, reversing and deleting are the book's (livro/).

#include "pharmacy/livro/lancamento_livro.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace farmacia::ui {

struct DeclaracaoItens;

struct ColunaMovimento {
    enum Tipo { Texto, Data, Inteiro, Numero };
    QString rotulo;
    QString coluna;
    Tipo tipo = Texto;
    bool editavel = true;
};

struct DeclaracaoLista {
    Movimento tipo;
    QString titulo;          // the window's caption with no row (or always, when prefixo is empty)
    QString prefixoLegenda;  // followed by the current row's launch number
    std::vector<ColunaMovimento> colunas;  // the first is `lancamento`
    bool editaNaGrade = false;
    bool incluiNaLista = false;  // a new movement is a new row of the list
    // The columns a new movement starts with besides its defaults (today for the date columns).
    QStringList datasDeHoje;
    const DeclaracaoItens* itens = nullptr;  // F9's items dialog (nullptr: the header is the item)
    // The header's own dialog (a new movement when `lancamento` is 0): the launch number saved, or 0.
    std::function<int(QSqlDatabase, int lancamento, QDate hoje, QWidget* pai)> cabecalho;
    bool pesquisaNota = false;         // F6 finds an entry by its invoice number
    // F6 fills the current row's medicine from the inventory, and a number typed brings its first
    // line's lot and unit
    bool pesquisaMedicamento = false;
};

const DeclaracaoLista& ListaEntradas();
const DeclaracaoLista& ListaSaidas();
const DeclaracaoLista& ListaPerdas();

class ListaMovimentos : public QWidget {
    Q_OBJECT
public:
    ListaMovimentos(QSqlDatabase db, const DeclaracaoLista& declaracao, std::function<QDate()> hoje = nullptr,
                    QWidget* parent = nullptr);
    QTableWidget* Grade() const { return grade_; }
    QPushButton* BotaoLancar() const { return lancar_; }
    QPushButton* BotaoEstornar() const { return estornar_; }
    void Carregar();  // the cursor on the last row
    // Only that movement (the movement query's double click); 0 shows them all again.
    void SomenteLancamento(int lancamento);
    void Incluir();
    void Excluir();
    void Lancar();
    void Estornar();
    void Produtos();  // the current movement's items, modal
    // F6: the look-up of the entries, the list moving to the first entry of the invoice chosen; or
    // (losses) the look-up of the medicines, the unposted current row taking its number, lot and
    // unit, the quantity opened for typing.
    void Pesquisar();
    void IrParaNota(qint64 numeroNota);
    int LancamentoAtual() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void aoMudarLinha();
    void pesquisarMedicamento();
    void medicamentoDigitado(int lancamento, const QString& nrm);
    void definirMedicamento(int lancamento, const QVariant& nrm, const QVariant& lote, const QVariant& un, bool digitando = false);
    void aoMudarCelula(QTableWidgetItem* item);
    void irPara(int lancamento);
    bool lancadoAtual() const;
    QSqlDatabase db_;
    const DeclaracaoLista& d_;
    std::function<QDate()> hoje_;
    QTableWidget* grade_;
    QPushButton *incluir_, *excluir_, *produtos_, *lancar_, *estornar_, *pesquisar_;
    bool carregando_ = false;
    int somente_ = 0;
    int aberto_ = 0;  // the movement this list opened last (F2)
};

}  // namespace farmacia::ui
