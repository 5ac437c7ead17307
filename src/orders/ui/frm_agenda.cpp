#include "orders/ui/frm_agenda.h"

#include "platform/pg/pgdireto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

void LogPadrao(QWidget* pai, const std::vector<agenda::LinhaLog>& log)
{
    QDialog d(pai);
    d.setWindowTitle(QStringLiteral("Log do Registro"));
    auto* l = new QVBoxLayout(&d);
    auto* t = new QTableWidget(int(log.size()), 6, &d);
    t->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Ação"), QStringLiteral("Detalhe"),
                                  QStringLiteral("Usuário"), QStringLiteral("Cliente"), QStringLiteral("Observação")});
    for (int r = 0; r < int(log.size()); ++r) {
        const agenda::LinhaLog& x = log[r];
        const QString c[] = {x.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), x.acao, x.detalhe,
                             QString::number(x.usuario), x.nomeCliente, x.obs};
        for (int k = 0; k < 6; ++k) t->setItem(r, k, new QTableWidgetItem(c[k]));
    }
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(t);
    d.resize(800, 400);
    d.exec();
}

}  // namespace

FrmAgenda::FrmAgenda(QSqlDatabase db, Servicos servicos, QWidget* parent)
    : QWidget(parent), db_(db), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmAgenda"));
    setWindowTitle(QStringLiteral("Agenda de Compromissos"));
    if (!s_.perguntarAte)
        s_.perguntarAte = [this]() -> std::optional<QDate> {
            bool ok = false;
            const QString t = QInputDialog::getText(this, QStringLiteral("Repetir agendamento"),
                                                    QStringLiteral("Repetir semanalmente até (dd/mm/aaaa):"),
                                                    QLineEdit::Normal, QString(), &ok);
            if (!ok) return std::nullopt;
            const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) {
                funcoes::Aviso(QStringLiteral("Data inválida: digite a data como 31/12/2026."));
                return std::nullopt;
            }
            return d;
        };
    if (!s_.abrirCadastro)
        s_.abrirCadastro = [](const QString& classe, const QString& legenda) {
            shell::AbrirForm(classe, shell::vUserControl(), legenda, {}, true);
        };
    if (!s_.mostrarLog) s_.mostrarLog = [this](const std::vector<agenda::LinhaLog>& l) { LogPadrao(this, l); };

    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    auto* gv = new QGroupBox(QStringLiteral("Selecione o Vendedor"), this);
    auto* lv = new QVBoxLayout(gv);
    cbfuncionario = new QComboBox(gv);
    cbfuncionario->setObjectName(QStringLiteral("cbfuncionario"));
    for (const auto& l : pgdireto::Executa(db_, QStringLiteral("SELECT codigo, nome FROM vendedores ORDER BY nome")).linhas)
        cbfuncionario->addItem(l[1].value_or(QString()), l[0].value_or(QString()).toInt());
    lv->addWidget(cbfuncionario);
    esquerda->addWidget(gv);
    tiposServicos = new QPushButton(QStringLiteral("&Tipos serviços"), this);
    tiposServicos->setObjectName(QStringLiteral("BTNTiposServicos"));
    estudios = new QPushButton(QStringLiteral("&Estúdios"), this);
    estudios->setObjectName(QStringLiteral("BTNEstudios"));
    esquerda->addWidget(tiposServicos);
    esquerda->addWidget(estudios);
    connect(tiposServicos, &QPushButton::clicked, this, [this] {
        s_.abrirCadastro(QStringLiteral("TFrmCadastroTiposServicosAgenda"), QStringLiteral("&Tipos serviços"));
        Carregar();
    });
    connect(estudios, &QPushButton::clicked, this, [this] {
        s_.abrirCadastro(QStringLiteral("TFrmCadastroStudiosAgenda"), QStringLiteral("&Estúdios"));
        Carregar();
    });
    data = new QCalendarWidget(this);
    data->setObjectName(QStringLiteral("data"));
    esquerda->addWidget(data);
    esquerda->addStretch();
    raiz->addLayout(esquerda);

    grade = new QTableWidget(0, CColunas, this);
    grade->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Hora"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                                      QStringLiteral("Cód. Parceiro"), QStringLiteral("Parceiro"), QStringLiteral("Telefone"),
                                      QStringLiteral("Observação"), QStringLiteral("Status")});
    grade->setColumnWidth(CHora, 60);
    grade->setColumnWidth(CCodigo, 70);
    grade->setColumnWidth(CCliente, 220);
    grade->setColumnWidth(CCodParceiro, 90);
    grade->setColumnWidth(CParceiro, 160);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setWordWrap(false);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(grade, 1);

    connect(grade, &QTableWidget::cellChanged, this, &FrmAgenda::celulaEditada);
    connect(cbfuncionario, &QComboBox::currentIndexChanged, this, &FrmAgenda::Carregar);
    connect(data, &QCalendarWidget::selectionChanged, this, &FrmAgenda::Carregar);
    connect(grade, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const int r = grade->rowAt(p.y());
        if (r < 0) return;
        QMenu m(this);
        QAction* b = m.addAction(QStringLiteral("Bloquear Horario"));
        QAction* rm = m.addAction(QStringLiteral("Remarcado"));
        QAction* rp = m.addAction(QStringLiteral("Repetir semanalmente"));
        QAction* lg = m.addAction(QStringLiteral("Mostrar Log do Registro"));
        QAction* x = m.exec(grade->viewport()->mapToGlobal(p));
        if (x == b) Bloquear(r);
        if (x == rm) Remarcar(r);
        if (x == rp) Repetir(r);
        if (x == lg) MostrarLog(r);
    });
    resize(1100, 640);
    Carregar();
}

int FrmAgenda::CodigoDaLinha(int linha) const
{
    return linha >= 0 && linha < int(linhas_.size()) ? linhas_[linha].codigo : 0;
}

void FrmAgenda::pintar(int linha, const agenda::LinhaAgenda& l)
{
    const agenda::CorLinha cor = agenda::CorDaLinha(l.nomeCliente, l.codigoStatus, l.codigoStudio);
    for (int c = 0; c < CColunas; ++c) {
        QTableWidgetItem* it = grade->item(linha, c);
        if (cor.fundo.isValid()) it->setBackground(cor.fundo);
        if (cor.fonte.isValid()) it->setForeground(cor.fonte);
        if (cor.negrito) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
    }
}

void FrmAgenda::Carregar()
{
    if (!grade) return;
    const int vendedor = cbfuncionario->currentData().toInt();
    mostrando_ = true;
    linhas_.clear();
    grade->setRowCount(0);
    if (vendedor <= 0) {
        mostrando_ = false;
        return;
    }
    try {
        linhas_ = agenda::AbrirDia(db_, vendedor, cbfuncionario->currentText(), data->selectedDate(), s_.intervalo, s_.repeticoes);
    } catch (const std::exception& e) {
        mostrando_ = false;
        funcoes::Aviso(QString::fromUtf8(e.what()));
        return;
    }
    grade->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const agenda::LinhaAgenda& l = linhas_[r];
        const QString c[CColunas] = {l.hora.toString(QStringLiteral("HH:mm")),
                                     l.codigoCliente ? QString::number(l.codigoCliente) : QString(),
                                     l.nomeCliente,
                                     l.codigoParceiro ? QString::number(l.codigoParceiro) : QString(),
                                     l.nomeParceiro,
                                     l.telefone,
                                     l.obs,
                                     l.codigoStatus ? QString::number(l.codigoStatus) : QString()};
        for (int k = 0; k < CColunas; ++k) {
            auto* it = new QTableWidgetItem(c[k]);
            if (k == CHora || k == CCliente || k == CParceiro) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grade->setItem(r, k, it);
        }
        pintar(r, l);
    }
    mostrando_ = false;
}

void FrmAgenda::celulaEditada(int linha, int coluna)
{
    if (mostrando_) return;
    const int codigo = CodigoDaLinha(linha);
    if (!codigo) return;
    const QString t = grade->item(linha, coluna)->text().trimmed();
    bool ok = true;
    const int n = t.isEmpty() ? 0 : t.toInt(&ok);
    try {
        switch (coluna) {
        case CCodigo:
            if (!ok)
                funcoes::Aviso(QStringLiteral("Código de cliente inválido: digite só números."));
            else if (!agenda::DefinirCliente(db_, codigo, n, s_.autor))
                funcoes::Aviso(QStringLiteral("Cliente não encontrado"));
            break;
        case CCodParceiro:
            if (!ok)
                funcoes::Aviso(QStringLiteral("Código de parceiro inválido: digite só números."));
            else if (!agenda::DefinirParceiro(db_, codigo, n, s_.autor))
                funcoes::Aviso(QStringLiteral("Parceiro não encontrado"));
            break;
        case CTelefone: agenda::GravarCampos(db_, codigo, {{"telefone", t.left(14)}}, s_.autor); break;
        case CObs: agenda::GravarCampos(db_, codigo, {{"obs", t.toUpper().left(255)}}, s_.autor); break;
        case CStatus:
            if (!ok || n < 0)
                funcoes::Aviso(QStringLiteral("Status inválido: digite o código do status."));
            else
                agenda::GravarCampos(db_, codigo, {{"codigo_status", n ? std::optional<QString>(QString::number(n)) : std::nullopt}},
                             s_.autor);
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    QTimer::singleShot(0, this, [this, linha, coluna] {
        Carregar();
        if (linha < grade->rowCount()) grade->setCurrentCell(linha, coluna);
    });
}

void FrmAgenda::Bloquear(int linha)
{
    if (const int c = CodigoDaLinha(linha)) {
        const agenda::LinhaAgenda& l = linhas_[linha];
        if (l.codigoCliente && l.nomeCliente != agenda::kBloqueado) {
            funcoes::Aviso(QStringLiteral("Este horário já tem um agendamento: limpe o cliente antes de bloqueá-lo."));
            return;
        }
        agenda::AlternarBloqueio(db_, c, s_.autor);
        Carregar();
    }
}

void FrmAgenda::Remarcar(int linha)
{
    if (const int c = CodigoDaLinha(linha)) {
        agenda::MarcarRemarcado(db_, c, s_.autor);
        Carregar();
    }
}

void FrmAgenda::Repetir(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    const auto ate = s_.perguntarAte();
    if (!ate) return;
    if (*ate <= linhas_[linha].data) return;
    auto alvos = agenda::AlvosRepeticao(db_, c, *ate);
    if (alvos.empty()) {
        funcoes::Aviso(QStringLiteral("O período seleciona é inválido, verifique!"));
        return;
    }
    for (agenda::AlvoRepeticao& a : alvos)
        if (!a.clienteExistente.isEmpty()) a.substituir = funcoes::Pergunta(agenda::PerguntaSubstituir(a, linhas_[linha].hora));
    try {
        orders::agenda::Repetir(db_, c, alvos, s_.autor);
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    Carregar();
}

void FrmAgenda::MostrarLog(int linha)
{
    if (const int c = CodigoDaLinha(linha)) s_.mostrarLog(agenda::LogDaLinha(db_, c));
}

void FrmAgenda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void RegistrarFormularioAgenda(std::function<QSqlDatabase()> conexao, std::function<FrmAgenda::Servicos()> servicos,
                               std::function<void()> aoFechar)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmAgenda"), [conexao, servicos, aoFechar] {
        auto* f = new FrmAgenda(conexao(), servicos());
        f->setAttribute(Qt::WA_DeleteOnClose);
        if (aoFechar) QObject::connect(f, &QObject::destroyed, aoFechar);
        f->setWindowState(Qt::WindowMaximized);
        return shell::Aberta{f, true};
    });
}

}  // namespace orders::ui
