/*
 * Shows the services linked to one room and writes a link as soon as a code enters the first
 * column. Carregar sets the room and mostrar rebuilds the grid along with pks_, where the entry at
 * index r is the key of grid row r. A code typed, or put in by Pesquisar, fires cellChanged, which
 * leads to codigoDigitado, the write and a fresh mostrar. While mostrando_ is true that signal is
 * ignored, so code that fills cells itself must set it first.
 */
#include "registries/ui/painel_servicos_apartamento.h"

#include "registries/cadastros/servicos_apartamento.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

PainelServicosApartamento::PainelServicosApartamento(QSqlDatabase db, QWidget* parent)
    : QGroupBox(QStringLiteral("Serviços vinculados a esse apartamentos"), parent), db_(db)
{
    setObjectName(QStringLiteral("PainelServicosApartamento"));
    auto* v = new QVBoxLayout(this);
    grade = new QTableWidget(0, 3, this);
    grade->setObjectName(QStringLiteral("cxGridservicoDBTableView1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome Serviço"), QStringLiteral("Valor")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->setMinimumHeight(120);
    grade->installEventFilter(this);
    v->addWidget(grade);
    auto* barra = new QHBoxLayout;
    inserir = new QToolButton(this);
    inserir->setText(QStringLiteral("+"));
    inserir->setToolTip(QStringLiteral("Inserir Registro!"));
    deletar = new QToolButton(this);
    deletar->setText(QStringLiteral("-"));
    deletar->setToolTip(QStringLiteral("Deletar Registro!"));
    barra->addWidget(inserir);
    barra->addWidget(deletar);
    barra->addStretch();
    v->addLayout(barra);
    // The default search gives no value when nothing is chosen, and Pesquisar then leaves the cell
    // untouched.
    if (!pesquisarServico)
        pesquisarServico = [this]() -> std::optional<int> {
            shell::ConfigPesquisa c;
            c.tabela = QStringLiteral("servicos");
            c.chave = QStringLiteral("codigo");
            c.colunaPesquisa = QStringLiteral("nome");
            c.colunas = QStringLiteral("codigo, nome, valor");
            c.descricoes = {QStringLiteral("Código"), QStringLiteral("Serviços"), QStringLiteral("Valor")};
            c.filtro = QStringLiteral("1 = 1");
            c.titulo = QStringLiteral("Pesquisa De Serviços");
            const auto r = shell::ExecutarPesquisa(db_, c, this);
            return r ? std::optional<int>(r->value(QStringLiteral("codigo")).toInt()) : std::nullopt;
        };
    connect(inserir, &QToolButton::clicked, this, &PainelServicosApartamento::Inserir);
    connect(deletar, &QToolButton::clicked, this, &PainelServicosApartamento::Deletar);
    connect(grade, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (!mostrando_ && coluna == 0) codigoDigitado(linha);
    });
    // Room 0 starts the panel empty with both buttons disabled, until Carregar names a room.
    Carregar(0, QString());
}

void PainelServicosApartamento::Carregar(int apartamento, const QString& nome)
{
    apartamento_ = apartamento;
    nome_ = nome;
    mostrar();
}

void PainelServicosApartamento::mostrar()
{
    // setItem fires cellChanged. Without this flag each code loaded from the database would go
    // back through codigoDigitado and be written again.
    mostrando_ = true;
    pks_.clear();
    grade->setRowCount(0);
    if (apartamento_ > 0) {
        for (const ServicoVinculado& s : ServicosVinculados(db_, apartamento_)) {
            const int r = grade->rowCount();
            grade->insertRow(r);
            grade->setItem(r, 0, new QTableWidgetItem(QString::number(s.codigo)));
            for (const auto& [c, t] : {std::pair{1, s.nome}, std::pair{2, s.valor.toStringBR(2, true)}}) {
                auto* it = new QTableWidgetItem(t);
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                grade->setItem(r, c, it);
            }
            // Pushed once for each inserted row, in the same order, to keep pks_ in step with the
            // grid.
            pks_.push_back(s.pk);
        }
    }
    inserir->setEnabled(apartamento_ > 0);
    deletar->setEnabled(apartamento_ > 0 && !pks_.empty());
    mostrando_ = false;
}

void PainelServicosApartamento::Inserir()
{
    if (apartamento_ <= 0) return;
    mostrando_ = true;
    const int r = grade->rowCount();
    grade->insertRow(r);
    grade->setItem(r, 0, new QTableWidgetItem);
    for (int c = 1; c < 3; ++c) {
        auto* it = new QTableWidgetItem;
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        grade->setItem(r, c, it);
    }
    // Key 0 marks a line that exists only on screen. The next mostrar drops it unless its code has
    // been linked by then.
    pks_.push_back(0);
    mostrando_ = false;
    // The flag is already down when the editor opens, since the code typed there has to reach
    // codigoDigitado.
    grade->setCurrentCell(r, 0);
    grade->editItem(grade->item(r, 0));
}

void PainelServicosApartamento::Deletar()
{
    const int r = grade->currentRow();
    if (r < 0 || r >= int(pks_.size())) return;
    // A line with key 0 has nothing in the database to remove, so the reload alone makes it
    // vanish.
    if (pks_[size_t(r)] > 0) DesvincularServico(db_, pks_[size_t(r)]);
    mostrar();
}

void PainelServicosApartamento::Pesquisar()
{
    const int r = grade->currentRow();
    if (r < 0) return;
    // setText runs codigoDigitado before it returns, and a successful link rebuilds the grid
    // there. The item may be gone afterwards, so nothing should use it past this call.
    if (const auto c = pesquisarServico()) grade->item(r, 0)->setText(QString::number(*c));  // the code's own step
}

void PainelServicosApartamento::codigoDigitado(int linha)
{
    if (linha < 0 || linha >= int(pks_.size()) || apartamento_ <= 0) return;
    const QString t = grade->item(linha, 0)->text().trimmed();
    if (t.isEmpty()) return;
    bool ok = false;
    // Text such as "12a", or a number too large for an int, fails here and gets the refusal text
    // without VincularServico being called.
    const int codigo = t.toInt(&ok);
    const std::optional<QString> recusa =
        ok ? VincularServico(db_, apartamento_, nome_, pks_[size_t(linha)], codigo) : QStringLiteral("Código de Servico não encontrado");
    if (recusa) {
        // the typed code stays for the clerk to mend
        funcoes::Aviso(*recusa);
        return;
    }
    // The reload brings in the service's name, its value and the key of the line just written.
    mostrar();
}

bool PainelServicosApartamento::eventFilter(QObject* o, QEvent* e)
{
    // F6 is consumed only on the code column; on the other columns it goes on to the base class.
    if (o == grade && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6 &&
        grade->currentColumn() == 0) {
        Pesquisar();
        return true;
    }
    return QGroupBox::eventFilter(o, e);
}

}  // namespace registries
