/*
 * Lists workshop orders by period and status, optionally narrowed to one customer or one vehicle,
 * and opens, prints or changes the status of the current one. The filter members, the dates and
 * the status buttons are the input of Carregar, which reads linhas_ and fills the grid in the same
 * order. Atual turns the current grid row back into an order number, with 0 for none, and the row
 * buttons depend on it. The commands are lambdas connected in the constructor, so most of the
 * window's behaviour is found there.
 */
#include "orders/ui/frm_manutencao_os.h"

#include "orders/service/edicao_os.h"
#include "orders/service/impressao_os.h"
#include "orders/ui/dialogos_os.h"
#include "orders/ui/frm_inclusao_os.h"
#include "orders/ui/grade_rascunho.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/modal.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

namespace orders::ui {

FrmManutencaoOS::FrmManutencaoOS(QSqlDatabase db, int estacao, const QDate& hoje, QWidget* parent)
    : ListaManutencao({QStringLiteral("Todos"), QStringLiteral("Aguardando Aprovação"), QStringLiteral("Encaminhada"),
                       QStringLiteral("Em Andamento"), QStringLiteral("Pronta / Aguardando Retirada"),
                       QStringLiteral("Pronta / Entrega à Domicilio"), QStringLiteral("Cancelada"), QStringLiteral("Retirada"),
                       QStringLiteral("Concluida")},
                      {QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
                       QStringLiteral("Situação"), QStringLiteral("Placa"), QStringLiteral("Total A Vista"),
                       QStringLiteral("Total A Prazo")},
                      hoje, parent),
      db_(db),
      estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmManutencaoOS"));
    setWindowTitle(QStringLiteral("Manutenção de Ordens de Serviço"));
    lista->setObjectName(QStringLiteral("GridOrcamentos1"));
    lista->setColumnWidth(2, 240);
    // Holds copies of db and estacao, not the window, and makes a new printer for each order. As a
    // public member it can be replaced; the print button tests it for empty before calling.
    imprimirOs = [db, estacao](int n) {
        servico::ImpressoraOs impressora(db, estacao, QStringLiteral("Manutenção de OS"));
        impressora.usarInterlocutor(platform::caixas());
        impressora.Imprimir(n);
    };
    alterarStatus = Botao(QStringLiteral("Alterar Status"));
    alterarStatus->setObjectName(QStringLiteral("Estornar"));
    imprimir = Botao(QStringLiteral("Imprimir"));
    abrir = Botao(QStringLiteral("Abrir OS"));
    cliente = Botao(QStringLiteral("&Clientes"));
    placa = Botao(QStringLiteral("&Placa"));
    connect(alterarStatus, &QPushButton::clicked, this, [this] {
        if (Atual() <= 0) return;
        FrmAlteraStatusOS d(db_, Atual(), this);
        funcoes::ExecutarModalDigitado(d);
        // The list is read again unless the dialog reports it was closed without editing, which
        // spares a query and keeps the current row.
        if (!d.fechouSemEditar) Carregar();
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (Atual() > 0 && imprimirOs) imprimirOs(Atual());
        // Runs whether or not anything was printed.
        Retomar();
    });
    connect(abrir, &QPushButton::clicked, this, [this] {
        const int n = Atual();
        if (n <= 0) return;
        // An entry screen already open keeps the order it holds; nothing is loaded over it. With
        // order 120 chosen and 98 on the screen, the user is told about 98 and the screen comes
        // forward. With 120 already there it just comes forward. A widget that is not a
        // FrmInclusaoOS counts as holding 0, so the message appears.
        if (QWidget* w = shell::FormAberto(QStringLiteral("TFrmInclusaoOS"))) {
            const auto* f = qobject_cast<FrmInclusaoOS*>(w);
            const int aberta = f ? f->vNumOsCarregada() : 0;
            if (aberta != n) funcoes::Alerta(servico::MensagemTelaOcupada(aberta));
            // shown again and brought to the front, the list's child window left behind it
            shell::AbrirForm(QStringLiteral("TFrmInclusaoOS"), shell::vUserControl(), QString());
            return;
        }
        // With no screen open, the number reaches the new form through its vNumOsCarregada
        // property. The lambda holds n by value, so it does not depend on the list's row any more.
        shell::AbrirForm(QStringLiteral("TFrmInclusaoOS"), shell::vUserControl(), QStringLiteral("Manutenção de OS"),
                         [n](QWidget* w) { w->setProperty("vNumOsCarregada", n); });
    });
    connect(cliente, &QPushButton::clicked, this, [this] {
        const auto c = PesquisarCliente(db_, this, false);
        // A cancelled search or a code below 1 leaves the present filters and rows untouched.
        if (!c || c->toInt() < 1) return;
        clienteFiltro = c->toInt();
        // The two look-ups exclude each other: choosing a customer drops the vehicle, and choosing
        // a plate drops the customer.
        veiculoFiltro = 0;
        Carregar();
    });
    connect(placa, &QPushButton::clicked, this, [this] {
        const auto v = servico::VeiculosDoCliente(db_, 0);
        QStringList placas;
        for (const auto& x : v) placas << x.placa;
        QInputDialog escolha(this);
        escolha.setWindowTitle(QStringLiteral("Pesquisa De Veiculos"));
        escolha.setLabelText(QStringLiteral("Placa"));
        escolha.setComboBoxItems(placas);
        // Not editable, so the text read back is one of the plates offered and can be matched
        // against v.
        escolha.setComboBoxEditable(false);
        // the arrow or the plate's letter typed right behind the button is the choice's
        if (funcoes::ExecutarModalDigitado(escolha) != QDialog::Accepted) return;
        const QString p = escolha.textValue();
        // There is no early exit: if two vehicles carry the same plate, the later one in v is the
        // one filtered.
        for (const auto& x : v)
            if (x.placa == p) veiculoFiltro = x.codigo;
        clienteFiltro = 0;
        Carregar();
    });
    // the look-ups' filter lasts until the period or the status changes
    const auto semFiltro = [this] { clienteFiltro = veiculoFiltro = 0; };
    connect(ini, &QDateEdit::dateChanged, this, semFiltro);
    connect(fim, &QDateEdit::dateChanged, this, semFiltro);
    connect(filtro, &QButtonGroup::idClicked, this, semFiltro);
    // Last, once the buttons, their connections and the resets of the filter are in place.
    Iniciar();
}

void FrmManutencaoOS::Carregar()
{
    const int situacao = std::max(0, filtro->checkedId());
    // "Todos" with a date left empty keeps the rows shown
    if (situacao == 0 && (!De() || !Ate())) return;
    // With a status chosen, an empty date opens that end of the period: only the final date filled
    // in means from 01/01/1900 up to it. The return above leaves linhas_ untouched too, so grid
    // and vector still agree.
    linhas_ = servico::ListarOrdens(db_, De().value_or(QDate(1900, 1, 1)), Ate().value_or(QDate(2500, 1, 1)), situacao,
                                    clienteFiltro, veiculoFiltro);
    std::vector<QStringList> textos;
    std::vector<QString> estados;
    for (const auto& l : linhas_) {
        // Eight texts in the order of the eight captions in the constructor.
        textos.push_back({QString::number(l.numero), l.emissao.toString(QStringLiteral("dd/MM/yyyy")), l.cliente, l.vendedor,
                          l.situacao, l.placa, l.totalVista.toStringBR(2, true), l.totalPrazo.toStringBR(2, true)});
        // The state comes from the status code, so the wording shown in the cell can change
        // without affecting it.
        estados.push_back(servico::EstadoDaLista(l.codigoSituacao));
    }
    Preencher(textos, estados);
}

// Gives the number instead of a pointer, so the result stays usable after a reload. 0 stands for
// no current row, which is why the callers test for a value above 0.
int FrmManutencaoOS::Atual() const
{
    const int r = lista->currentRow();
    return r >= 0 && r < int(linhas_.size()) ? linhas_[size_t(r)].numero : 0;
}

bool FrmManutencaoOS::Tecla(QKeyEvent* e)
{
    // Modifiers are not looked at, so Esc closes with any of them held. Other keys are reported as
    // not used.
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void FrmManutencaoOS::AtualizarBotoes()
{
    const bool tem = Atual() > 0;
    // The customer and plate buttons are left out because they change the filter and need no row.
    // The null test lets this run before the constructor has made the buttons.
    for (QPushButton* b : {alterarStatus, imprimir, abrir})
        if (b) b->setEnabled(tem);
}

}  // namespace orders::ui
