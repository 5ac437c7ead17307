/*
 * Sends text messages to one number or to a marked list of customers, and shows the log of those
 * sent. The three tabs are built first and ligar then connects their widgets. Both send buttons go
 * through enviar, which turns exceptions and missing answers into one failure flag, and record a
 * message only once it was accepted. The customer list lives in lista_: CarregarLista refills it
 * by the chosen filter, preencherGrade copies it to the grid row by row, and a tick in the grid is
 * written back by row number. The preenchendo_ flag separates the program's own changes to the
 * grid from the user's.
 */
#include "exchange/ui/frm_sms.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/janela_mdi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace exchange {

namespace {
// Builds the date and time box used by both sending pages and hands the two editors back through
// the reference parameters. It starts hidden because "Imediato" is the initial choice on either
// page.
QGroupBox* caixaAgendamento(QDateEdit*& data, QTimeEdit*& hora)
{
    auto* g = new QGroupBox(QStringLiteral("Agendamento"));
    auto* l = new QHBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Data")));
    data = new QDateEdit(QDate::currentDate());
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    l->addWidget(data);
    l->addWidget(new QLabel(QStringLiteral("Hora")));
    hora = new QTimeEdit(QTime::currentTime());
    hora->setDisplayFormat(QStringLiteral("HH:mm"));
    l->addWidget(hora);
    g->setVisible(false);
    return g;
}

}  // namespace

TFrmSMS::TFrmSMS(QSqlDatabase db, std::function<ContaSMS()> conta, QWidget* parent)
    : QWidget(parent), db_(db), conta_(std::move(conta))
{
    setObjectName(QStringLiteral("FrmSMS"));
    setWindowTitle(QStringLiteral("Envio de SMS"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    cxPageControl1 = new QTabWidget;
    cxPageControl1->addTab(paginaUnica(), QStringLiteral("Envio de Mensagem"));
    cxPageControl1->addTab(paginaMultipla(), QStringLiteral("Envio de Multiplas Mensagens"));
    cxPageControl1->addTab(paginaLog(), QStringLiteral("Mensagens Enviadas"));
    l->addWidget(cxPageControl1);
    // Has to follow the three page builders, since it connects widgets they create. The tabs are
    // also added before currentChanged is connected, so building them neither reads the log nor
    // resizes the window.
    ligar();
    resize(885, 415);
    // A failure here is only reported; the window still opens, and a single message can be sent
    // without the list.
    try {
        ListaSMS::Recarregar(db_);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Não Foi Possivel Carregar a Lista de Clientes, Tente Novamente Mais Tarde!") + u'\r' +
                        funcoes::MensagemErroUsuario(e));
    }
}

QWidget* TFrmSMS::paginaUnica()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    lblMensagem = new QLabel(QStringLiteral("Mensagem: (Máximo %1 caracteres)").arg(kTamanhoMensagem));
    g->addWidget(lblMensagem, 0, 0, 1, 2);
    mensagem = new QPlainTextEdit;
    mensagem->setObjectName(QStringLiteral("mensagem"));
    mensagem->installEventFilter(this);
    g->addWidget(mensagem, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Celular")), 2, 0);
    celular = new QLineEdit;
    celular->setObjectName(QStringLiteral("celular"));
    // The mask of the original, "(99)9999-9999", holds ten digits: a mobile number has eleven (the
    // area code and nine digits) and its last digit was dropped. Ten digits are still accepted.
    celular->setInputMask(QStringLiteral("(99)99999-9999;_"));
    celular->installEventFilter(this);
    g->addWidget(celular, 2, 1);
    auto* envio = new QGroupBox(QStringLiteral("Envio"));
    // Radio buttons exclude each other within one parent widget. Each page has its own group box,
    // so choosing "Agendado" on one leaves the other page's choice alone.
    auto* el = new QHBoxLayout(envio);
    rbImediato = new QRadioButton(QStringLiteral("Imediato"));
    rbAgendado = new QRadioButton(QStringLiteral("Agendado"));
    rbImediato->setChecked(true);
    el->addWidget(rbImediato);
    el->addWidget(rbAgendado);
    g->addWidget(envio, 3, 0);
    agendamento = caixaAgendamento(data_agendada, hora_agendada);
    g->addWidget(agendamento, 3, 1);
    Button1 = new QPushButton(QStringLiteral("Enviar Mensagem"));
    g->addWidget(Button1, 4, 0, 1, 2);
    return w;
}

QWidget* TFrmSMS::paginaMultipla()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto* para = new QGroupBox(QStringLiteral("Enviar Para"));
    auto* pl = new QGridLayout(para);
    rbTodos = new QRadioButton(QStringLiteral("Todos os Clientes"));
    rbAniversariantes = new QRadioButton(QStringLiteral("Aniversariantes"));
    rbAtraso = new QRadioButton(QStringLiteral("Com Contas em Atraso"));
    rbPesquisar = new QRadioButton(QStringLiteral("Pesquisar"));
    rbTodos->setChecked(true);
    pl->addWidget(rbTodos, 0, 0);
    pl->addWidget(rbAniversariantes, 1, 0);
    pl->addWidget(rbAtraso, 2, 0);
    pl->addWidget(rbPesquisar, 3, 0);
    CbMesNiver = new QComboBox;
    // This entry takes index 0, so a month's index equals its number: Janeiro is 1 and Dezembro
    // 12. CarregarLista passes the index as the month, so the order of the entries must be kept.
    CbMesNiver->addItem(QStringLiteral("Selecione o Mês"));
    for (const char* m : {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro",
                          "Novembro", "Dezembro"})
        CbMesNiver->addItem(QString::fromUtf8(m));
    CbMesNiver->setEnabled(false);
    pl->addWidget(CbMesNiver, 1, 1);
    dias_atraso = new QSpinBox;
    dias_atraso->setRange(0, 9999);
    dias_atraso->setValue(1);
    dias_atraso->setPrefix(QStringLiteral("Atraso Maior que "));
    dias_atraso->setSuffix(QStringLiteral(" Dias"));
    dias_atraso->setEnabled(false);
    pl->addWidget(dias_atraso, 2, 1);
    Pesquisa = new QLineEdit;
    Pesquisa->setPlaceholderText(QStringLiteral("Nome"));
    Pesquisa->setEnabled(false);
    pl->addWidget(Pesquisa, 3, 1);
    g->addWidget(para, 0, 0);
    grade = new QTableWidget(0, 4);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("CÓDIGO"), QStringLiteral("NOME"), QStringLiteral("CELULAR"), QStringLiteral("ENVIAR?")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Stops text editing in the cells; the tick in the last column still works, as it depends on
    // the item's flags and not on an editor.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(grade, 0, 1, 3, 1);
    auto* envio = new QGroupBox(QStringLiteral("Envio"));
    auto* el = new QHBoxLayout(envio);
    rbImediato2 = new QRadioButton(QStringLiteral("Imediato"));
    rbAgendado2 = new QRadioButton(QStringLiteral("Agendado"));
    rbImediato2->setChecked(true);
    el->addWidget(rbImediato2);
    el->addWidget(rbAgendado2);
    g->addWidget(envio, 1, 0);
    agendamento2 = caixaAgendamento(data_agendada2, hora_agendada2);
    g->addWidget(agendamento2, 2, 0);
    cxMemo1 = new QPlainTextEdit;
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->installEventFilter(this);
    g->addWidget(cxMemo1, 3, 0, 1, 2);
    Button2 = new QPushButton(QStringLiteral("Enviar SMS Para os Clientes Selecionados"));
    g->addWidget(Button2, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return w;
}

QWidget* TFrmSMS::paginaLog()
{
    log = new QTableWidget(0, 3);
    log->setObjectName(QStringLiteral("log"));
    log->setHorizontalHeaderLabels({QStringLiteral("Celular"), QStringLiteral("Data "), QStringLiteral("Hora do envio")});
    log->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log->setSelectionBehavior(QAbstractItemView::SelectRows);
    return log;
}

void TFrmSMS::ligar()
{
    connect(mensagem, &QPlainTextEdit::textChanged, this, [this] {
        // Limits text that arrives in one piece, beyond what the key filter sees. setPlainText
        // fires this signal again, but the nested call finds the text at the limit and goes no
        // deeper. The cursor is moved to the end because replacing the text puts it at the start.
        const QString t = mensagem->toPlainText();
        if (t.size() > kTamanhoMensagem) {
            mensagem->setPlainText(t.left(kTamanhoMensagem));
            mensagem->moveCursor(QTextCursor::End);
        }
        // The number shown is what is left, not the fixed limit: after 10 characters it is
        // kTamanhoMensagem - 10, and at the limit it is 0.
        lblMensagem->setText(
            QStringLiteral("Mensagem: (Máximo %1 caracteres)").arg(kTamanhoMensagem - mensagem->toPlainText().size()));
    });
    // The box follows the radio button, and the date goes back to today each time scheduling is
    // chosen.
    connect(rbAgendado, &QRadioButton::toggled, this, [this](bool a) {
        agendamento->setVisible(a);
        if (a) data_agendada->setDate(QDate::currentDate());
    });
    connect(rbAgendado2, &QRadioButton::toggled, this, [this](bool a) {
        agendamento2->setVisible(a);
        if (a) data_agendada2->setDate(QDate::currentDate());
    });
    for (QRadioButton* r : {rbTodos, rbAniversariantes, rbAtraso, rbPesquisar})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A switch fires toggled for the button going off and for the one coming on. Ignoring
            // the first means the list is loaded once, with the new filter already checked.
            if (!marcado) return;
            CbMesNiver->setEnabled(rbAniversariantes->isChecked());
            dias_atraso->setEnabled(rbAtraso->isChecked());
            Pesquisa->setEnabled(rbPesquisar->isChecked());
            if (rbAniversariantes->isChecked()) CbMesNiver->setFocus();
            if (rbAtraso->isChecked()) dias_atraso->setFocus();
            if (rbPesquisar->isChecked()) Pesquisa->setFocus();
            CarregarLista();
        });
    connect(CbMesNiver, &QComboBox::currentIndexChanged, this, [this] { CarregarLista(); });
    connect(Pesquisa, &QLineEdit::textChanged, this, [this] { CarregarLista(); });
    connect(grade, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // itemChanged also fires for changes made by the program. Without the flag, filling the
        // grid would call Marcar for its rows, and the correction below would enter this handler
        // again.
        if (preenchendo_ || it->column() != 3) return;
        QString erro;
        try {
            // The grid row is used as the index in lista_, which holds because preencherGrade
            // writes the rows in list order. Letting the grid sort itself would mark the wrong
            // customer.
            erro = lista_.Marcar(db_, it->row(), it->checkState() == Qt::Checked);
        } catch (const std::exception& e) {
            erro = funcoes::MensagemErroUsuario(e);
        }
        // A text returned by Marcar and an exception are treated alike: the message is shown and
        // the box is left unticked.
        if (!erro.isEmpty()) {
            funcoes::Alerta(erro);
            preenchendo_ = true;
            it->setCheckState(Qt::Unchecked);
            preenchendo_ = false;
        }
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // 2 is the position of "Mensagens Enviadas" in the order the constructor adds the tabs;
        // ajustarPagina relies on the same order.
        if (i == 2) AbrirLog();
        ajustarPagina(i);
    });
    connect(log, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The log has no column for the message itself; AbrirLog stores it in the first cell under
        // Qt::UserRole, and it is read back here.
        if (QTableWidgetItem* it = log->item(row, 0)) funcoes::Aviso(it->data(Qt::UserRole).toString(), QStringLiteral("Mensagem"));
    });
}

bool TFrmSMS::eventFilter(QObject* o, QEvent* e)
{
    // A click past the blanks of an empty phone field left the cursor after the mask, where nothing
    // can be typed: while no digit is in, the cursor goes to the first blank.
    if (o == celular && e->type() == QEvent::MouseButtonRelease && DigitosCelular(celular->text()).isEmpty()) {
        celular->setCursorPosition(0);
        return false;
    }
    if ((o == mensagem || o == cxMemo1) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // a message is one paragraph: Enter goes on to the next field, as everywhere in the window
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Backspace and Tab carry control characters in text(), so the editing and moving keys are
        // let through before the characters are tested.
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
            k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const QString t = k->text();
        // Keys that produce no text, such as Shift or the function keys, are not subject to the
        // character test.
        if (t.isEmpty()) return false;
        for (QChar c : t)
            if (!CaractereAceito(c)) return true;
        // At the limit a further character is swallowed, unless text is selected, because typing
        // then replaces the selection.
        if (o == mensagem && mensagem->toPlainText().size() >= kTamanhoMensagem && !mensagem->textCursor().hasSelection()) return true;
    }
    return QWidget::eventFilter(o, e);
}

// Each page at its own size (the log's only in width); in the main window's area the child window
// takes the change and stays inside the area.
void TFrmSMS::ajustarPagina(int pagina)
{
    const QSize t = pagina == 0 ? QSize(502, 302) : pagina == 1 ? QSize(885, 415) : QSize(700, height());
    // the pages not shown leave the least size to the one shown
    for (int i = 0; i < cxPageControl1->count(); ++i)
        cxPageControl1->widget(i)->setSizePolicy(i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                 i == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // Applies the changed size policies now; otherwise the resize below could still be held back
    // by the minimum size of the page just left.
    if (layout()) layout()->activate();
    if (QMdiSubWindow* j = funcoes::JanelaMdiDe(this)) {
        // Resizes by the difference, so the frame and title bar keep their share: a form of
        // 885x415 in a window of 895x450 going to 502x302 changes by -383 and -113, giving 512x337
        // and the same 10 and 35 around it. On the log page the height difference is 0.
        j->resize(j->size() + (t - size()));
        if (j->mdiArea()) funcoes::AjustarNaAreaMdi(j->mdiArea(), j);
    } else {
        resize(t);
    }
}

void TFrmSMS::keyPressEvent(QKeyEvent* e)
{
    // Handles the Enter that the focused field did not take for itself, so that the key moves on
    // through the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmSMS::CarregarLista()
{
    try {
        // Each filter uses its own argument: the month index, the days overdue or the name typed.
        // The 0 and 1 before a later argument only fill the positions the filter has no use for.
        if (rbTodos->isChecked()) lista_.Carregar(db_, FiltroSMS::Todos);
        else if (rbAniversariantes->isChecked()) lista_.Carregar(db_, FiltroSMS::Aniversariantes, CbMesNiver->currentIndex());
        else if (rbAtraso->isChecked()) lista_.Carregar(db_, FiltroSMS::EmAtraso, 0, dias_atraso->value());
        else lista_.Carregar(db_, FiltroSMS::Pesquisa, 0, 1, Pesquisa->text());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Não Foi Possivel Carregar a Lista de Clientes, Tente Novamente Mais Tarde!") + u'\r' +
                        funcoes::MensagemErroUsuario(e));
    }
    // Runs after a failure too, so the grid shows the rows lista_ really holds and the row numbers
    // keep matching.
    preencherGrade();
}

void TFrmSMS::preencherGrade()
{
    preenchendo_ = true;
    const auto& l = lista_.Linhas();
    // The rows must exist before the cells are set, as setItem ignores a position outside the
    // table. The table owns its items and deletes those that are replaced or cut off.
    grade->setRowCount(static_cast<int>(l.size()));
    for (int i = 0; i < static_cast<int>(l.size()); ++i) {
        const DestinatarioSMS& d = l[static_cast<size_t>(i)];
        grade->setItem(i, 0, new QTableWidgetItem(QString::number(d.codigo)));
        grade->setItem(i, 1, new QTableWidgetItem(d.nome));
        grade->setItem(i, 2, new QTableWidgetItem(d.celular));
        auto* m = new QTableWidgetItem;
        m->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        m->setCheckState(d.enviar ? Qt::Checked : Qt::Unchecked);
        grade->setItem(i, 3, m);
    }
    preenchendo_ = false;
}

RespostaSMS TFrmSMS::enviar(const MensagemSMS& m, bool* falhou)
{
    *falhou = false;
    try {
        // The account is asked for at each send, so a change in what conta_ returns applies to the
        // next message. The call is inside the try, so a failure to get the account counts as a
        // failed send.
        const RespostaSMS r = EnviarSMS(conta_(), m);
        // Three outcomes reach the callers: falhou set when there was no answer or an exception,
        // falhou clear with enviado false when the service answered but did not accept, and
        // enviado true.
        if (!r.respondeu) *falhou = true;
        return r;
    } catch (const std::exception& e) {
        *falhou = true;
        return RespostaSMS{false, false, funcoes::MensagemErroUsuario(e)};
    }
}

bool TFrmSMS::Button1Click()
{
    // The button stays disabled for the whole call, which keeps a second click from sending again.
    // The local struct enables it in its destructor, so each return below is covered.
    Button1->setEnabled(false);
    struct R {
        QPushButton* b;
        ~R() { b->setEnabled(true); }
    } r0{Button1};
    MensagemSMS m{celular->text(), mensagem->toPlainText(), rbImediato->isChecked(), data_agendada->date(), hora_agendada->time()};
    // Only digits are counted, not the mask's signs: ten or eleven pass, nine do not. A message of
    // blanks alone is refused as well.
    if (DigitosCelular(m.celular).size() < 10 || m.texto.trimmed().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Informe o celular e a mensagem."));
        return false;
    }
    bool falhou = false;
    const RespostaSMS r = enviar(m, &falhou);
    if (falhou) {
        funcoes::Erro(r.mensagem);
        return false;
    }
    if (!r.enviado) {
        funcoes::Alerta(r.mensagem);
        return false;
    }
    try {
        // The message has already gone out here, so a failure to record it is reported but does
        // not change the result: the fields are cleared and true is returned, and the user is not
        // led to send it twice. The name is empty because no customer was chosen.
        RegistrarSMS(db_, m, QString(), QDate::currentDate(), QTime::currentTime());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    AbrirLog();
    celular->clear();
    mensagem->clear();
    funcoes::Aviso(kMsgSmsEnviado);
    return true;
}

// Answers how many messages were both accepted and recorded. With 5 marked, one unanswered, one
// refused and one that could not be recorded, the result is 2.
int TFrmSMS::Button2Click()
{
    Button2->setEnabled(false);
    struct R {
        QPushButton* b;
        ~R() { b->setEnabled(true); }
    } r0{Button2};
    int aceitos = 0;
    bool perdidos = false;
    std::vector<DestinatarioSMS> marcados;
    try {
        marcados = lista_.Marcados(db_, &perdidos);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return 0;
    }
    // When the list reports lost marks, nothing is sent: the grid is refilled and the user has to
    // send again from the new list.
    if (perdidos) {
        funcoes::Alerta(kMsgListaRecarregada);
        CarregarLista();
        return 0;
    }
    for (const DestinatarioSMS& d : marcados) {
        MensagemSMS m{d.celular, cxMemo1->toPlainText(), rbImediato2->isChecked(), data_agendada2->date(), hora_agendada2->time()};
        bool falhou = false;
        const RespostaSMS r = enviar(m, &falhou);
        // A failure concerns one recipient only; it is reported and the loop goes on with the
        // next.
        if (falhou) {
            funcoes::Alerta(kMsgFalhaNumero + d.celular);
            continue;
        }
        if (!r.enviado) {
            funcoes::Alerta(r.mensagem);
            continue;
        }
        try {
            RegistrarSMS(db_, m, d.nome, QDate::currentDate(), QTime::currentTime());
            // Placed after RegistrarSMS in the same try, so an exception there skips the count.
            ++aceitos;
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
    funcoes::Aviso(QStringLiteral("Envio Concluido!"));
    return aceitos;
}

void TFrmSMS::AbrirLog()
{
    std::vector<SmsEnviado> enviados;
    try {
        // Read into a local vector before the table is touched, so a failed query leaves the
        // earlier rows on screen.
        enviados = LogSMS(db_);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    log->setRowCount(0);
    for (const SmsEnviado& s : enviados) {
        const int i = log->rowCount();
        log->insertRow(i);
        auto* c = new QTableWidgetItem(s.celular);
        // The full message travels with the phone cell, where the double-click handler looks for
        // it.
        c->setData(Qt::UserRole, s.mensagem);
        log->setItem(i, 0, c);
        log->setItem(i, 1, new QTableWidgetItem(s.data.toString(QStringLiteral("dd/MM/yyyy"))));
        log->setItem(i, 2, new QTableWidgetItem(s.hora.toString(QStringLiteral("HH:mm:ss"))));
    }
}

}  // namespace exchange
