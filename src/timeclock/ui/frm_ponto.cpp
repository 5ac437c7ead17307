#include "timeclock/ui/frm_ponto.h"

#include "shell/mensagens.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/letras_da_janela.h"
#include "timeclock/apuracao/apuracao.h"
#include "timeclock/regras/cadastros_ponto.h"
#include "timeclock/regras/horas.h"
#include "timeclock/regras/status_dia.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ponto {

namespace {

const QString kMascaraHoraForm = QStringLiteral("99:99:99; ");
const QString kMascaraDataForm = QStringLiteral("99/99/9999; ");

QValidator* digitos(QObject* pai)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pai);
}

QLineEdit* editorHora(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(kMascaraHoraForm);
    e->setMaximumWidth(90);
    return e;
}

QLineEdit* editorData(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(kMascaraDataForm);
    e->setMaximumWidth(110);
    return e;
}

// Enter moves to the next control, as everywhere in the program.
// The window's controls in a column of at most `largura` pixels at its top left: a child window
// shown maximised keeps them together. With `altura` the column takes the whole height (a list).
QVBoxLayout* corpoJanela(QWidget* janela, int largura, bool altura)
{
    auto* fora = new QVBoxLayout(janela);
    auto* linha = new QHBoxLayout;
    auto* dentro = new QWidget(janela);
    dentro->setMaximumWidth(largura);
    linha->addWidget(dentro);
    linha->addStretch();
    fora->addLayout(linha, altura ? 1 : 0);
    if (!altura) fora->addStretch();
    auto* l = new QVBoxLayout(dentro);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

}  // namespace

void JanelaPonto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && enterAvanca()) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------------
// The punch window.

TFrmInclusaoHorasN::TFrmInclusaoHorasN(QSqlDatabase db, std::shared_ptr<RelogioServidor> relogio, QWidget* parent)
    : JanelaPonto(parent), ponto_(db, std::move(relogio))
{
    setObjectName(QStringLiteral("FrmInclusaoHorasN"));
    setWindowTitle(QStringLiteral("Ponto De Funcionários"));
    auto* l = corpoJanela(this, 560, false);
    auto* form = new QFormLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setEchoMode(QLineEdit::Password);
    codigo->setValidator(digitos(codigo));
    form->addRow(QStringLiteral("Senha:"), codigo);
    // a new employee has no password until the manager gives him one: the window says where
    dicaSenha = new QLabel(TextoDicaSenhaPonto(), this);
    dicaSenha->setObjectName(QStringLiteral("dicaSenha"));
    dicaSenha->setWordWrap(true);
    form->addRow(dicaSenha);
    funcionario = new QLabel(this);
    funcionario->setObjectName(QStringLiteral("funcionario"));
    form->addRow(QStringLiteral("Funcionário:"), funcionario);
    l->addLayout(form);
    auto* grupo = new QGroupBox(QStringLiteral("Saldo Horas"), this);
    auto* gl = new QVBoxLayout(grupo);
    saldo = new QLabel(grupo);
    saldo->setObjectName(QStringLiteral("Panel2"));
    QFont grande = saldo->font();
    grande.setPointSize(24);
    grande.setBold(true);
    saldo->setFont(grande);
    saldo->setAlignment(Qt::AlignCenter);
    saldo->setMinimumHeight(48);
    gl->addWidget(saldo);
    l->addWidget(grupo);
    textoHora = new QLabel(QStringLiteral("??:??:??"), this);
    textoHora->setObjectName(QStringLiteral("TextoHora"));
    textoHora->setFont(grande);
    textoHora->setAlignment(Qt::AlignCenter);
    l->addWidget(textoHora);
    for (QLabel** r : {&horaEnt, &horaSai, &dataAtual}) {
        *r = new QLabel(this);
        (*r)->hide();
        l->addWidget(*r);
    }
    horaEnt->setObjectName(QStringLiteral("HoraEnt"));
    horaSai->setObjectName(QStringLiteral("HoraSai"));
    dataAtual->setObjectName(QStringLiteral("Dataatual"));
    fechar = new QPushButton(QStringLiteral("Fechar"), this);
    l->addWidget(fechar, 0, Qt::AlignRight);
    tempo_ = new QTimer(this);
    tempo_->setInterval(1000);

    connect(tempo_, &QTimer::timeout, this, [this] { textoHora->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    connect(codigo, &QLineEdit::returnPressed, this, &TFrmInclusaoHorasN::baterPonto);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    ponto_.usarInterlocutor(platform::caixas());
    ponto_.aoIdentificar = [this](const QString& nome, const QString& s) {
        funcionario->setText(nome);
        saldo->setText(s);
    };
    ponto_.mostrar = [this](const Marcacao& m) {
        horaEnt->setText(QStringLiteral("Hora Entrada: ") + m.horai);
        horaSai->setText(QStringLiteral("Hora Saída:   ") + m.horas);
        dataAtual->setText(QStringLiteral("Data:         ") + m.data.toString(QStringLiteral("dd/MM/yyyy")));
        for (QLabel* r : {horaEnt, horaSai, dataAtual}) r->show();
        horaSai->setVisible(m.horas != QLatin1String("00:00:00"));
    };
    ponto_.limpar = [this] {
        for (QLabel* r : {horaEnt, horaSai, dataAtual}) r->hide();
        codigo->clear();
        funcionario->clear();
        saldo->clear();
        codigo->setFocus();
        // the message box just closed gives the focus back to the window after this: the number is
        // focused again once it has, for the next employee
        QTimer::singleShot(0, codigo, [this] {
            activateWindow();
            codigo->setFocus();
        });
    };
    tempo_->start();
}

void TFrmInclusaoHorasN::baterPonto()
{
    try {
        ponto_.Registrar(codigo->text());
    } catch (const std::exception& e) {
        if (ponto_.limpar) ponto_.limpar();
        // punched again over one that stands, his next moment would be recorded at once
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a marcação era gravada"), QStringLiteral("ela foi registrada"),
             QStringLiteral("as marcações de hoje com o responsável"), QStringLiteral("bater o ponto de novo"), {}}));
    }
}

void TFrmInclusaoHorasN::showEvent(QShowEvent* e)
{
    JanelaPonto::showEvent(e);
    funcionario->clear();
    codigo->setFocus();
}

// ---------------------------------------------------------------------------------------------------------------------
// The status of the day.

TFrmStatusFuncionario::TFrmStatusFuncionario(QSqlDatabase db, const QDate& dia, QWidget* parent) : JanelaPonto(parent)
{
    setObjectName(QStringLiteral("FrmStatusFuncionario"));
    setWindowTitle(QStringLiteral("Status Funcionários"));
    auto* l = corpoJanela(this, 640, true);
    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    lista->setFont(fixa);
    l->addWidget(lista);
    auto* b = new QHBoxLayout;
    auto* confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    auto* cancela = new QPushButton(QStringLiteral("C&ancela"), this);
    b->addStretch();
    b->addWidget(confirma);
    b->addWidget(cancela);
    l->addLayout(b);
    connect(confirma, &QPushButton::clicked, this, &QWidget::close);
    connect(cancela, &QPushButton::clicked, this, &QWidget::close);
    lista->addItems(StatusDoDia(db, dia));
    resize(620, 420);
}

// ---------------------------------------------------------------------------------------------------------------------
// The maintenance of time records.

TManutencaoHorasN::TManutencaoHorasN(QSqlDatabase db, QWidget* parent) : JanelaPonto(parent), regras_(db)
{
    regras_.usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("ManutencaoHorasN"));
    setWindowTitle(QStringLiteral("Manutençao Horas"));
    auto* l = corpoJanela(this, 900, true);
    auto* topo = new QFormLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setValidator(digitos(codigo));
    funcionario = new QLineEdit(this);
    funcionario->setObjectName(QStringLiteral("funcionario"));
    funcionario->setReadOnly(true);
    dataIni = editorData(this, QStringLiteral("dataini"));
    dataFim = editorData(this, QStringLiteral("dataFim"));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    dataIni->setText(hoje);
    dataFim->setText(hoje);
    avancar = new QPushButton(QStringLiteral("Avançar"), this);
    topo->addRow(QStringLiteral("Codigo"), codigo);
    topo->addRow(QStringLiteral("Funcionario"), funcionario);
    topo->addRow(QStringLiteral("Data Inicial"), dataIni);
    topo->addRow(QStringLiteral("Data Final"), dataFim);
    topo->addRow(QString(), avancar);
    l->addLayout(topo);
    painel = new QWidget(this);
    auto* pl = new QVBoxLayout(painel);
    dados = new QTableWidget(0, 4, painel);
    dados->setObjectName(QStringLiteral("dados"));
    dados->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora Entrada"), QStringLiteral("Hora Saida"),
                                      QStringLiteral("Descrição")});
    dados->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(dados);
    auto* b = new QHBoxLayout;
    apagar = new QPushButton(QStringLiteral("Apagar"), painel);
    incluir = new QPushButton(QStringLiteral("Incluir"), painel);
    proximo = new QPushButton(QStringLiteral("Fechar"), painel);
    b->addWidget(apagar);
    b->addWidget(incluir);
    b->addStretch();
    b->addWidget(proximo);
    pl->addLayout(b);
    l->addWidget(painel);
    painel->hide();
    status = new QStatusBar(this);
    l->addWidget(status);
    codigo->installEventFilter(this);

    connect(avancar, &QPushButton::clicked, this, &TManutencaoHorasN::avancarClick);
    connect(apagar, &QPushButton::clicked, this, &TManutencaoHorasN::apagarClick);
    connect(incluir, &QPushButton::clicked, this, &TManutencaoHorasN::incluirClick);
    connect(proximo, &QPushButton::clicked, this, &TManutencaoHorasN::fecharPainel);
    connect(codigo, &QLineEdit::editingFinished, this, [this] {
        if (codigo->text().trimmed().isEmpty()) return;
        const auto nome = regras_.BuscarFuncionario(codigo->text());
        if (nome) {
            funcionario->setText(*nome);
        } else {
            codigo->clear();
            funcionario->clear();
            codigo->setFocus();
        }
        status->clearMessage();
    });
    connect(dados, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (preenchendo_ || it->column() > 2) return;
        static const char* colunas[] = {"data", "horai", "horas"};
        const int lancamento = dados->item(it->row(), 0)->data(Qt::UserRole).toInt();
        regras_.Alterar(lancamento, QString::fromLatin1(colunas[it->column()]), it->text());
        if (std::none_of(regras_.Linhas().begin(), regras_.Linhas().end(),
                         [lancamento](const LinhaManutencao& l) { return l.lancamento == lancamento; })) {
            // the row went meanwhile: the grid is filled again once this item's signal is over
            QTimer::singleShot(0, this, &TManutencaoHorasN::preencher);
            return;
        }
        // the cell shows what its row holds now (its old value when refused); the item is changed
        // in place, never replaced, since its own signal is still running
        for (const LinhaManutencao& l : regras_.Linhas())
            if (l.lancamento == lancamento) {
                preenchendo_ = true;
                it->setText(it->column() == 0 ? l.data.toString(QStringLiteral("dd/MM/yyyy"))
                                              : (it->column() == 1 ? l.horai : l.horas));
                preenchendo_ = false;
            }
    });
}

void TManutencaoHorasN::preencher()
{
    preenchendo_ = true;
    dados->setRowCount(0);
    for (const LinhaManutencao& l : regras_.Linhas()) {
        const int r = dados->rowCount();
        dados->insertRow(r);
        auto* d = new QTableWidgetItem(l.data.toString(QStringLiteral("dd/MM/yyyy")));
        d->setData(Qt::UserRole, l.lancamento);
        dados->setItem(r, 0, d);
        dados->setItem(r, 1, new QTableWidgetItem(l.horai));
        dados->setItem(r, 2, new QTableWidgetItem(l.horas));
        auto* desc = new QTableWidgetItem(l.descricao.toUpper());
        desc->setFlags(desc->flags() & ~Qt::ItemIsEditable);
        dados->setItem(r, 3, desc);
    }
    preenchendo_ = false;
}

void TManutencaoHorasN::avancarClick()
{
    QString foco;
    if (!regras_.Avancar(codigo->text(), dataIni->text(), dataFim->text(), &foco)) {
        if (foco == QLatin1String("codigo")) codigo->setFocus();
        else if (foco == QLatin1String("datafim")) dataFim->setFocus();
        else dataIni->setFocus();
        return;
    }
    funcionario->setText(regras_.Nome());
    preencher();
    painel->show();
    dados->setFocus();
    for (QWidget* w : std::initializer_list<QWidget*>{codigo, dataIni, dataFim, avancar}) w->setEnabled(false);
}

void TManutencaoHorasN::apagarClick()
{
    const int r = dados->currentRow();
    if (r < 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Apagar o registro?"))) return;
    regras_.Apagar(dados->item(r, 0)->data(Qt::UserRole).toInt());
    preencher();
}

void TManutencaoHorasN::incluirClick()
{
    TmanutencaoHoras1N d(regras_, this);
    if (aoAbrirInclusao) aoAbrirInclusao(d);
    else d.exec();
    preencher();
}

void TManutencaoHorasN::fecharPainel()
{
    for (QWidget* w : std::initializer_list<QWidget*>{codigo, dataIni, dataFim, avancar}) w->setEnabled(true);
    painel->hide();
    codigo->setFocus();
}

bool TManutencaoHorasN::enterAvanca() const
{
    QWidget* f = focusWidget();
    return f == codigo || f == dataIni || f == dataFim;
}

TmanutencaoHoras1N::TmanutencaoHoras1N(ManutencaoHoras& regras, QWidget* parent) : QDialog(parent), regras_(regras)
{
    setObjectName(QStringLiteral("manutencaoHoras1N"));
    setWindowTitle(QStringLiteral("Inclusao de Horas"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    horaEnt = editorHora(this, QStringLiteral("HoraEnt"));
    horaSai = editorHora(this, QStringLiteral("horasai"));
    horaEnt1 = editorHora(this, QStringLiteral("HoraEnt1"));
    horaSai1 = editorHora(this, QStringLiteral("horasai1"));
    data = editorData(this, QStringLiteral("data"));
    f->addRow(QStringLiteral("Inicio Expediente"), horaEnt);
    f->addRow(QStringLiteral("Hora Ent. Almoço"), horaSai);
    f->addRow(QStringLiteral("Hora Sai. Almoço"), horaEnt1);
    f->addRow(QStringLiteral("Fim Expediente"), horaSai1);
    f->addRow(QStringLiteral("Data"), data);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    confirma->setAutoDefault(false);
    fechar->setAutoDefault(false);
    b->addStretch();
    b->addWidget(confirma);
    b->addWidget(fechar);
    l->addLayout(b);
    connect(confirma, &QPushButton::clicked, this, &TmanutencaoHoras1N::confirmaClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    horaEnt->setFocus();
}

void TmanutencaoHoras1N::confirmaClick()
{
    if (!DataDigitada(data->text())) {
        funcoes::Alerta(QStringLiteral("Data nvalida !"));
        data->setFocus();
        return;
    }
    if (regras_.Incluir(data->text(), horaEnt->text(), horaSai->text(), horaEnt1->text(), horaSai1->text())) accept();
}

// ---------------------------------------------------------------------------------------------------------------------
// The monthly computation.

TFrmApuracao::TFrmApuracao(QSqlDatabase db, QWidget* parent) : JanelaPonto(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmApuracao"));
    setWindowTitle(QStringLiteral("Apuração de Horas Funcionarios"));
    auto* l = corpoJanela(this, 620, false);
    auto* f = new QFormLayout;
    auto* linhaCodigo = new QHBoxLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setValidator(digitos(codigo));
    pesquisar = new QPushButton(QStringLiteral("..."), this);
    pesquisar->setObjectName(QStringLiteral("pesquisar"));
    pesquisar->setFocusPolicy(Qt::NoFocus);
    linhaCodigo->addWidget(codigo);
    linhaCodigo->addWidget(pesquisar);
    funcionario = new QLineEdit(QStringLiteral("TODOS"), this);
    funcionario->setObjectName(QStringLiteral("funcionario"));
    funcionario->setReadOnly(true);
    funcionario->setFocusPolicy(Qt::NoFocus);
    mesAno = new QLineEdit(this);
    mesAno->setObjectName(QStringLiteral("mes_ano"));
    mesAno->setInputMask(QStringLiteral("99/9999; "));
    mesAno->setMaximumWidth(90);
    f->addRow(QStringLiteral("Código"), linhaCodigo);
    f->addRow(QStringLiteral("Funcionário"), funcionario);
    f->addRow(QStringLiteral("Mês/Ano"), mesAno);
    l->addLayout(f);
    apurar = new QPushButton(QStringLiteral("Apurar"), this);
    apurar->setObjectName(QStringLiteral("BitBtn1"));
    l->addWidget(apurar);
    auto* grupo = new QGroupBox(QStringLiteral("Status"), this);
    auto* gl = new QVBoxLayout(grupo);
    progresso = new QProgressBar(grupo);
    lbFuncionario = new QLabel(grupo);
    gl->addWidget(lbFuncionario);
    gl->addWidget(progresso);
    l->addWidget(grupo);
    fecharForm = new QPushButton(QStringLiteral("Fechar"), this);
    l->addWidget(fecharForm, 0, Qt::AlignRight);
    status = new QStatusBar(this);
    l->addWidget(status);
    codigo->installEventFilter(this);
    mesAno->installEventFilter(this);

    connect(apurar, &QPushButton::clicked, this, &TFrmApuracao::apurarClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmApuracao::pesquisarClick);
    connect(fecharForm, &QPushButton::clicked, this, &QWidget::close);
    connect(codigo, &QLineEdit::editingFinished, this, &TFrmApuracao::codigoSaida);
    connect(mesAno, &QLineEdit::editingFinished, this, &TFrmApuracao::mesAnoSaida);
}

// The hint names the look-up key of the other clock windows; here no key opens one.
bool TManutencaoHorasN::eventFilter(QObject* o, QEvent* e)
{
    if (o == codigo && e->type() == QEvent::FocusIn) status->showMessage(QStringLiteral("Tecle F6 para pesquisar"));
    return JanelaPonto::eventFilter(o, e);
}

bool TFrmApuracao::eventFilter(QObject* o, QEvent* e)
{
    if (o == codigo && e->type() == QEvent::FocusIn) status->showMessage(QStringLiteral("Tecle F6 para pesquisar"));
    if (o == codigo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        // a code typed and not yet left is checked as leaving it does: refused, its warning is told
        // alone, not over the search
        if (funcoes::SairDoCampo(codigo)) pesquisarClick();
        return true;
    }
    return JanelaPonto::eventFilter(o, e);
}

void TFrmApuracao::codigoSaida()
{
    status->clearMessage();
    const QString c = codigo->text().trimmed();
    if (c.isEmpty()) {
        funcionario->setText(QStringLiteral("TODOS"));
        return;
    }
    const std::optional<QString> nome = NomeFuncionario(db_, c.toInt());
    if (!nome) {
        funcoes::Alerta(QStringLiteral("funcionario não encontrado !!"));
        codigo->clear();
        funcionario->setText(QStringLiteral("Todos"));
        codigo->setFocus();
        return;
    }
    funcionario->setText(*nome);
}

void TFrmApuracao::mesAnoSaida()
{
    const QString msg = ValidarMesAno(mesAno->text(), nullptr);
    if (msg.isEmpty()) return;
    if (msg == QStringLiteral("Informação Invalida")) funcoes::Erro(msg);
    else funcoes::Alerta(msg);
    mesAno->clear();
    mesAno->setFocus();
}

void TFrmApuracao::pesquisarClick()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("vendedores");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("nome, codigo");
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Vendedores");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    const auto r = shell::ExecutarPesquisa(db_, c, this);
    if (!r) return;
    codigo->setText(r->value(QStringLiteral("codigo")).toString());
    funcionario->setText(r->value(QStringLiteral("nome")).toString().trimmed());
}

void TFrmApuracao::apurarClick()
{
    MesAno m;
    const QString t = mesAno->text().trimmed();
    if (t == QLatin1String("/") || t.isEmpty() || !ValidarMesAno(mesAno->text(), &m).isEmpty() || m.mes == 0) {
        funcoes::Alerta(QStringLiteral("Mês Ano Invalido !"));
        mesAno->setFocus();
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente apurar este mês ?"))) return;
    std::optional<int> c;
    if (!codigo->text().trimmed().isEmpty()) c = codigo->text().trimmed().toInt();
    AvancoApuracao avanco;
    avanco.aoFuncionario = [this](int i, int total, const QString& nome) {
        lbFuncionario->setText(nome);
        progresso->setMaximum(total);
        progresso->setValue(i);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QStringList incompletas;
    try {
        ApurarMesBanco(db_, m.ano, m.mes, c, avanco, &incompletas);
    } catch (const std::exception& e) {
        progresso->reset();
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    progresso->reset();
    // an open period counts nothing: the clerk learns of it before the month reads as done
    if (!incompletas.isEmpty()) funcoes::Alerta(incompletas.join(u'\n'));
    funcoes::Aviso(QStringLiteral("Mês Apurado com sucesso !!"));
    lbFuncionario->clear();
    codigo->setFocus();
}

// ---------------------------------------------------------------------------------------------------------------------
// The settings row.

TFrmParametrosPonto::TFrmParametrosPonto(QSqlDatabase db, shell::ConjuntoParametros& conjunto, QWidget* parent)
    : JanelaPonto(parent), conjunto_(conjunto)
{
    setObjectName(QStringLiteral("FrmParametrosPonto"));
    setWindowTitle(QStringLiteral("Configurações do Ponto"));
    auto* l = corpoJanela(this, 480, false);
    auto* f = new QFormLayout;
    minutos = new QLineEdit(this);
    minutos->setObjectName(QStringLiteral("minutos"));
    bloquear = new QCheckBox(QStringLiteral("Bloquear Funcionario após :"), this);
    minutosBloquear = new QLineEdit(this);
    minutosBloquear->setObjectName(QStringLiteral("Minutos_Bloquear"));
    // both are texts of eight characters in the settings row: more could never be written
    minutos->setMaxLength(8);
    minutosBloquear->setMaxLength(8);
    horaServidor = new QCheckBox(QStringLiteral("Buscar Hora no Servidor?"), this);
    horaServidor->setObjectName(QStringLiteral("DBCheckBox1"));
    f->addRow(QStringLiteral("Minutos Carência"), minutos);
    f->addRow(bloquear);
    f->addRow(QStringLiteral("Minutos Bloquear"), minutosBloquear);
    f->addRow(horaServidor);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(confirmar, &QPushButton::clicked, this, &TFrmParametrosPonto::confirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);

    // A table without its row gets one (tolerance "0"), and the set is read again.
    if (GarantirParametrosPonto(db) || conjunto_.Vazio())
        conjunto_.AbrirCom(db, ConsultaParametrosPonto(), {});
    minutos->setText(conjunto_.Texto(QStringLiteral("minutos_carencia")));
    bloquear->setChecked(conjunto_.Logico(QStringLiteral("bloquear")));
    minutosBloquear->setText(conjunto_.Texto(QStringLiteral("tempo_carencia_bloquear")));
    horaServidor->setChecked(conjunto_.Logico(QStringLiteral("hora_servidor")));
    minutos->setFocus();
}

void TFrmParametrosPonto::confirmarClick()
{
    const QString t = minutos->text().trimmed();
    if (!t.isEmpty() && !Hora::Ler(t)) {
        funcoes::Alerta(QStringLiteral("Minutos Carência: \"%1\" não é uma hora válida (HH:MM:SS).").arg(t));
        minutos->setFocus();
        return;
    }
    confirmado_ = true;
    close();
}

void TFrmParametrosPonto::closeEvent(QCloseEvent* e)
{
    if (confirmado_) {
        try {
            conjunto_.Definir(QStringLiteral("minutos_carencia"), minutos->text().trimmed());
            conjunto_.Definir(QStringLiteral("bloquear"), bloquear->isChecked());
            conjunto_.Definir(QStringLiteral("tempo_carencia_bloquear"), minutosBloquear->text().trimmed());
            conjunto_.Definir(QStringLiteral("hora_servidor"), horaServidor->isChecked());
            conjunto_.Post();
        } catch (const std::exception& x) {
            confirmado_ = false;
            funcoes::Erro(funcoes::MensagemErroUsuario(x));
            e->ignore();
            return;
        }
    } else if (conjunto_.Editando()) {
        conjunto_.Cancelar();
    }
    JanelaPonto::closeEvent(e);
}

}  // namespace ponto
