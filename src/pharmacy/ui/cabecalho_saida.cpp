/*
 * Builds the dialog for the header of a prescription sale from one table of fields, fills it from
 * the database or with the defaults of a new sale, and writes it back. The widgets are kept by
 * column name, and loading, checking and saving go through Texto and Definir, so a value travels
 * as text and becomes a date or number just before the write. The prescription kind and the use
 * together decide which councils are offered; the kind alone shows or hides the patient box. A
 * posted sale is loaded the same way, then disabled, and saving it merely closes the dialog.
 */
#include "pharmacy/ui/cabecalho_saida.h"

#include "pharmacy/livro/saida_livro.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QStyle>
#include <QVBoxLayout>

namespace farmacia::ui {

namespace {

// Offered both for the council's state and for the state that issued the buyer's document; text
// and stored value are the same two letters.
const QStringList kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Lista becomes a combo box, the other two a line edit; Data differs from Linha by its
// placeholder.
enum Tipo { Linha, Data, Lista };

// One row of the form. The column name is also the widget's object name and its key in campos_, so
// it has to match the names written out in the methods below.
struct CampoSaida {
    const char* coluna;
    const char* rotulo;
    Tipo tipo;
    const char* grupo;
};

// The order carries meaning: it sets the order of the boxes and rows on screen, and of the columns
// read and written. tipo_receita has to stay ahead of conselho_profissional, because the load
// builds the council list from the kind already set.
const CampoSaida kCampos[] = {
    {"numero_receita", "Nº Receita", Linha, "Dados da Receita"},
    {"data_prescricao", "Dta da Prescrição", Data, "Dados da Receita"},
    {"tipo_receita", "Tipo Receituario", Lista, "Dados da Receita"},
    {"conselho_profissional", "Conselho Profissional", Lista, "Identificação do Emitente"},
    {"uf_conselho", "UF", Lista, "Identificação do Emitente"},
    {"nro_reg_profissional", "Código do Registro", Linha, "Identificação do Emitente"},
    {"nome_prescritor", "Médico", Linha, "Identificação do Emitente"},
    {"data_venda", "Data da Venda", Data, "Identificação do Comprador"},
    {"nome_comprador", "Comprador", Linha, "Identificação do Comprador"},
    {"tipo_doc_comprador", "Tipo do Documento", Lista, "Identificação do Comprador"},
    {"nro_doc_comprador", "Nº Documento", Linha, "Identificação do Comprador"},
    {"orgao_exp_docto", "Órgão Expedidor", Lista, "Identificação do Comprador"},
    {"uf_emissao_docto", "UF", Lista, "Identificação do Comprador"},
    {"uso_medicamento", "Tipo de Uso do(s) Medicamento(s)", Lista, "Tipo de Uso do(s) Medicamento(s)"},
    {"paciente", "Paciente", Linha, "Dados Paciente"},
    {"idade", "Idade", Linha, "Dados Paciente"},
    {"unidade_idade", "Unidade Idade", Lista, "Dados Paciente"},
    {"sexo", "Sexo", Lista, "Dados Paciente"},
    {"cid10", "CID10", Linha, "Dados Paciente"},
};

// Checked from top to bottom by Salvar, which stops at the first blank one, so the order decides
// which message the user sees first.
const std::pair<const char*, const char*> kObrigatorios[] = {
    {"numero_receita", "Nº receita não foi Preenchido!"},
    {"data_prescricao", "Data da Prescrição não foi Preenchido!"},
    {"conselho_profissional", "Conselhor Profissional não foi Preenchido!"},
    {"uf_conselho", "UF Conselho não foi Preenchido!"},
    {"nro_reg_profissional", "Nº Registro Profissional não foi Preenchido!"},
    {"nome_prescritor", "Médico não foi Preenchido!"},
    {"data_venda", "Data da Venda não foi Preenchido!"},
    {"nome_comprador", "Comprador não foi Preenchido!"},
    {"tipo_doc_comprador", "Tipo do Documento não foi Preenchido!"},
    {"nro_doc_comprador", "Nº Documento não foi Preenchido!"},
    {"orgao_exp_docto", "Órgão Expedidor não foi Preenchido!"},
    {"uf_emissao_docto", "UF Emissão Documento não foi Preenchido!"},
};

// Asked for only with kind 5 and use 1. The box also holds cid10, which may stay blank.
const std::pair<const char*, const char*> kPaciente[] = {
    {"paciente", "Paciente não foi informado!"},
    {"idade", "idade não foi Preenchida!"},
    {"unidade_idade", "Unidade de idade não foi Selecionada!"},
    {"sexo", "Sexo não foi Selecionado!"},
};

// These columns are shown as dd/MM/yyyy on loading and parsed with the same pattern on saving; a
// new date column has to be added here as well as in the table.
bool ehData(const QString& c) { return c == QLatin1String("data_prescricao") || c == QLatin1String("data_venda"); }
// Columns saved as integers. Texto gives their code as text, for example "2" for Animal, and
// Salvar turns it back into a number or refuses it.
bool ehInteiro(const QString& c)
{
    return c == QLatin1String("tipo_receita") || c == QLatin1String("nro_reg_profissional") || c == QLatin1String("uso_medicamento") ||
           c == QLatin1String("tipo_doc_comprador") || c == QLatin1String("idade") || c == QLatin1String("unidade_idade") ||
           c == QLatin1String("sexo");
}
// The capitals are applied when Texto reads the field, not while typing: "j01" in cid10 stays on
// screen as typed but is read and saved as "J01".
bool maiusculas(const QString& c)
{
    return c == QLatin1String("nome_prescritor") || c == QLatin1String("nome_comprador") || c == QLatin1String("paciente") ||
           c == QLatin1String("cid10");
}

}  // namespace

const QStringList& CabecalhoSaida::OrgaosExpedidores()
{
    // the agency's list; the first of its two CRC is the real-estate council's CRCI
    static const QStringList l = {
        "CRA",   "CRE",  "CREA",  "CRF",    "DGPC",   "DPF",  "IDAMP", "IFP",  "IN",   "JUNTA",   "MAER", "MEX",  "MM",
        "OAB",   "SEJSP", "SES",  "SESP",   "SJS",    "SJTC", "SSIPT", "SSP",  "VACIV", "VAMEN",  "PM",   "ITB",  "CRM",
        "CBM",   "DIC",  "CFP",   "CRO",    "COREN",  "CFN",  "MRE",   "CRCI", "CRB",  "CRN",     "CFE",  "CRC",  "CRP",
        "CRQ",   "ANVISA", "GOVEST", "PREF", "CRBM",  "IPF",  "CREFITO", "CRMV", "MTE", "CRFA",   "CORECON", "SDS", "SRF"};
    return l;
}

CabecalhoSaida::CabecalhoSaida(QSqlDatabase db, int lancamento, QDate hoje, QWidget* parent)
    : QDialog(parent), db_(db), lancamento_(lancamento)
{
    setWindowTitle(QStringLiteral("Saida de Medicamentos"));
    auto* v = new QVBoxLayout(this);
    // Boxes are found again by their title, so fields sharing a title land in one box, placed
    // where its first field appears in the table.
    std::map<QString, QFormLayout*> grupos;
    for (const CampoSaida& c : kCampos) {
        const QString grupo = QString::fromUtf8(c.grupo);
        if (!grupos.count(grupo)) {
            auto* g = new QGroupBox(grupo);
            grupos[grupo] = new QFormLayout(g);
            v->addWidget(g);
            // conselhos and PacienteVisivel use paciente_ without a null check, so this title has
            // to stay equal to the one in the table.
            if (grupo == QLatin1String("Dados Paciente")) paciente_ = g;
        }
        const QString col = QString::fromLatin1(c.coluna);
        QWidget* w = nullptr;
        if (c.tipo == Lista) {
            auto* cb = new QComboBox;
            // The first entry means "nothing chosen": its data is invalid and its text empty, so
            // Texto returns an empty string and the required checks catch it.
            cb->addItem(QString(), QVariant());
            w = cb;
        } else {
            auto* e = new QLineEdit;
            if (c.tipo == Data) e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
            w = e;
        }
        w->setObjectName(col);
        // The map holds plain pointers; the widgets belong to the dialog through Qt's parent chain
        // once they are laid out.
        campos_[col] = w;
        grupos[grupo]->addRow(QString::fromUtf8(c.rotulo), w);
    }
    // The cast is unchecked, so this may be called only with columns declared as Lista; a name
    // outside the table makes at() throw.
    auto lista = [this](const QString& col) { return static_cast<QComboBox*>(campos_.at(col)); };
    for (const auto& [texto, valor] : TiposDeReceita(db_)) lista(QStringLiteral("tipo_receita"))->addItem(texto, valor);
    for (const auto& [texto, valor] : TiposDeDocumento(db_)) lista(QStringLiteral("tipo_doc_comprador"))->addItem(texto, valor);
    for (const QString& uf : kUFs) {
        lista(QStringLiteral("uf_conselho"))->addItem(uf, uf);
        lista(QStringLiteral("uf_emissao_docto"))->addItem(uf, uf);
    }
    for (const QString& o : OrgaosExpedidores()) lista(QStringLiteral("orgao_exp_docto"))->addItem(o, o);
    // The codes are held as integers while Definir receives text, which is why it also searches by
    // number.
    lista(QStringLiteral("uso_medicamento"))->addItem(QStringLiteral("Humano"), 1);
    lista(QStringLiteral("uso_medicamento"))->addItem(QStringLiteral("Animal"), 2);
    lista(QStringLiteral("unidade_idade"))->addItem(QStringLiteral("Anos"), 1);
    lista(QStringLiteral("unidade_idade"))->addItem(QStringLiteral("Meses"), 2);
    lista(QStringLiteral("sexo"))->addItem(QStringLiteral("Masculino"), 1);
    lista(QStringLiteral("sexo"))->addItem(QStringLiteral("Feminino"), 2);
    auto* botoes = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"));
    salvar->setToolTip(QStringLiteral("Sair"));
    auto* abandonar = new QPushButton(QStringLiteral("A&bandonar"));
    // Without this, Enter in a line edit would press a button of the dialog. Now Enter in the
    // registration field just ends the editing, which starts the prescriber look-up.
    for (QPushButton* b : {salvar, abandonar}) b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(salvar);
    botoes->addWidget(abandonar);
    v->addLayout(botoes);
    // A refused or failed save returns false and leaves the dialog open with what was typed.
    connect(salvar, &QPushButton::clicked, this, [this] {
        if (Salvar()) accept();
    });
    connect(abandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(static_cast<QLineEdit*>(campos_.at(QStringLiteral("nro_reg_profissional"))), &QLineEdit::editingFinished, this,
            &CabecalhoSaida::ProcurarPrescritor);
    {
        auto* registro = static_cast<QLineEdit*>(campos_.at(QStringLiteral("nro_reg_profissional")));
        QAction* pesquisa = registro->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        pesquisa->setToolTip(QStringLiteral("Pesquisa De Médicos (F6)"));
        connect(pesquisa, &QAction::triggered, this, &CabecalhoSaida::PesquisarPrescritor);
        auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), registro);
        // F6 works only while the registration field itself has the focus.
        f6->setContext(Qt::WidgetShortcut);
        connect(f6, &QShortcut::activated, this, &CabecalhoSaida::PesquisarPrescritor);
    }

    if (lancamento_ > 0) {
        QStringList cols;
        // The columns are asked for in table order, and the values are read back by the same
        // index.
        for (const CampoSaida& c : kCampos) cols << QString::fromLatin1(c.coluna);
        if (const auto gravado = LerCabecalhoSaida(db_, lancamento_, cols)) {
            lancado_ = gravado->lancado;
            for (int i = 0; i < cols.size(); ++i) {
                const QVariant& val = gravado->valores[i];
                // A null becomes an empty text, which selects the blank entry in a list.
                const QString t = val.isNull() ? QString()
                                  : ehData(cols[i]) ? val.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                    : val.toString();
                // The council list is still empty here. With a kind other than 5 the use is not
                // loaded yet, so nothing is offered and Definir adds the stored council itself;
                // the call after the load then builds the real list and selects that council again
                // by its text.
                if (cols[i] == QLatin1String("conselho_profissional")) conselhos(false);
                Definir(cols[i], t);
            }
        }
    } else {
        Definir(QStringLiteral("data_prescricao"), hoje.toString(QStringLiteral("dd/MM/yyyy")));
        Definir(QStringLiteral("data_venda"), hoje.toString(QStringLiteral("dd/MM/yyyy")));
        Definir(QStringLiteral("uso_medicamento"), QStringLiteral("1"));
    }
    // Runs once the kind and the use are both set, for new and stored sales alike, and also gives
    // the patient box its first state.
    conselhos(false);
    // Connected after the filling, so that loading a sale does not count as the user changing the
    // kind.
    connect(lista(QStringLiteral("tipo_receita")), &QComboBox::currentIndexChanged, this, [this] { conselhos(true); });
    connect(lista(QStringLiteral("uso_medicamento")), &QComboBox::currentIndexChanged, this, [this] { conselhos(false); });
    // Last, after the values are in. The buttons stay enabled, so the dialog can still be closed
    // with either one.
    if (lancado_)
        for (auto& [c, w] : campos_) w->setEnabled(false);
}

QWidget* CabecalhoSaida::Campo(const QString& coluna) const
{
    const auto it = campos_.find(coluna);
    return it == campos_.end() ? nullptr : it->second;
}

// For a list this is the code behind the chosen entry, not its label: "Humano" reads as "1". An
// unknown column gives an empty string.
QString CabecalhoSaida::Texto(const QString& coluna) const
{
    QWidget* w = Campo(coluna);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        const QVariant d = cb->currentData();
        return d.isValid() ? d.toString() : cb->currentText();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) return maiusculas(coluna) ? e->text().toUpper() : e->text();
    return {};
}

void CabecalhoSaida::Definir(const QString& coluna, const QString& texto)
{
    QWidget* w = Campo(coluna);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Tries the text as data, then as an integer code, then as a label. "1" for the use
        // reaches Humano through its code, and "SP" is found directly as data.
        int i = texto.isEmpty() ? 0 : cb->findData(texto);
        if (i < 0) i = cb->findData(texto.toInt());
        if (i < 0) i = cb->findText(texto);
        if (i < 0 && !texto.isEmpty()) {
            cb->addItem(texto, texto);  // a stored value no longer offered stays shown
            i = cb->count() - 1;
        }
        cb->setCurrentIndex(std::max(0, i));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(texto);
    }
}

QStringList CabecalhoSaida::Conselhos() const
{
    auto* cb = static_cast<QComboBox*>(campos_.at(QStringLiteral("conselho_profissional")));
    QStringList r;
    // Starts at 1 to leave out the blank entry.
    for (int i = 1; i < cb->count(); ++i) r << cb->itemText(i);
    return r;
}

// isHidden tells the box's own state, so the answer holds even before the dialog is shown, when
// isVisible would still be false.
bool CabecalhoSaida::PacienteVisivel() const { return !paciente_->isHidden(); }

// The councils the agency takes for the prescription kind and use (no nursing council: the agency's
// set has none).
void CabecalhoSaida::conselhos(bool mudouTipo)
{
    const int tipo = Texto(QStringLiteral("tipo_receita")).toInt();
    const QString uso = Texto(QStringLiteral("uso_medicamento"));
    QStringList l;
    // Kind 5 wins over the use. Otherwise use 1 gives CRO and CRM, use 2 gives CRMV, and with no
    // use chosen the present list is kept.
    if (tipo == 5) l = {"CRO", "CRM", "CRMV"};
    else if (uso == QLatin1String("1")) l = {"CRO", "CRM"};
    else if (uso == QLatin1String("2")) l = {"CRMV"};
    else l = Conselhos();
    // RMS joins when the user changes the kind, except for animal use: choosing kind 5 with use 1
    // offers CRO, CRM, CRMV and RMS.
    if (mudouTipo && uso != QLatin1String("2") && !l.contains(QStringLiteral("RMS"))) l << QStringLiteral("RMS");
    auto* cb = static_cast<QComboBox*>(campos_.at(QStringLiteral("conselho_profissional")));
    const QString atual = cb->currentText();
    // Clearing and refilling would otherwise signal several selection changes that the user never
    // made.
    const QSignalBlocker b(cb);
    cb->clear();
    cb->addItem(QString(), QVariant());
    for (const QString& c : l) cb->addItem(c, c);
    // The chosen council survives when the new list still has it; if not, findText gives -1 and
    // the blank entry is selected.
    cb->setCurrentIndex(std::max(0, cb->findText(atual)));
    paciente_->setHidden(tipo != 5);
}

void CabecalhoSaida::PesquisarPrescritor()
{
    // Disabling the field does not guard a direct call, so a posted sale is protected here too.
    if (lancado_) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("medicos");
    c.chave = QStringLiteral("crm");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("crm, nome, uf, rms");
    c.descricoes = {QStringLiteral("CRM"), QStringLiteral("Nome"), QStringLiteral("UF"), QStringLiteral("RMS")};
    c.titulo = QStringLiteral("Pesquisa De Médicos");
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmSaidaMedicamentosMedicos");
    const auto m = shell::ExecutarPesquisa(db_, c, this);
    if (!m) return;
    Definir(QStringLiteral("nome_prescritor"), m->value(QStringLiteral("nome")).toString());
    const qint64 crm = m->value(QStringLiteral("crm")).toLongLong();
    const qint64 rms = m->value(QStringLiteral("rms")).toLongLong();
    // The CRM comes first, the RMS only in its absence: crm 0 with rms 4521 writes 4521. With
    // neither, the registration keeps its text.
    if (crm >= 1) Definir(QStringLiteral("nro_reg_profissional"), QString::number(crm));
    else if (rms > 0) Definir(QStringLiteral("nro_reg_profissional"), QString::number(rms));
    Definir(QStringLiteral("uf_conselho"), m->value(QStringLiteral("uf")).toString().trimmed().toUpper());
}

void CabecalhoSaida::ProcurarPrescritor()
{
    const QString texto = Texto(QStringLiteral("nro_reg_profissional")).trimmed();
    if (texto.isEmpty()) return;
    const qint64 codigo = texto.toLongLong();
    if (const auto p = PrescritorDoRegistro(db_, codigo)) {
        Definir(QStringLiteral("nome_prescritor"), p->nome);
        // The field takes the registration of the prescriber found. Setting it from code does not
        // raise editingFinished, so the look-up does not start again.
        Definir(QStringLiteral("nro_reg_profissional"), p->registro);
        Definir(QStringLiteral("uf_conselho"), p->uf.trimmed().toUpper());
        return;
    }
    // Cleared before the alert: if the message box takes the focus and the field reports the end
    // of editing once more, the empty text ends that second call at once.
    Definir(QStringLiteral("nro_reg_profissional"), QString());
    Definir(QStringLiteral("nome_prescritor"), QString());
    funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    if (QWidget* w = Campo(QStringLiteral("nro_reg_profissional"))) w->setFocus();
}

bool CabecalhoSaida::Salvar()
{
    if (lancado_) return true;
    // Returns false so that a check can alert, focus the field and leave Salvar in one statement.
    auto recusar = [this](const char* coluna, const char* mensagem) {
        funcoes::Alerta(QString::fromUtf8(mensagem));
        if (QWidget* w = Campo(QLatin1String(coluna))) w->setFocus();
        return false;
    };
    for (const auto& [coluna, mensagem] : kObrigatorios)
        if (Texto(QLatin1String(coluna)).trimmed().isEmpty()) return recusar(coluna, mensagem);
    if (Texto(QStringLiteral("tipo_receita")).toInt() == 5 && Texto(QStringLiteral("uso_medicamento")) == QLatin1String("1"))
        for (const auto& [coluna, mensagem] : kPaciente)
            if (Texto(QLatin1String(coluna)).trimmed().isEmpty()) return recusar(coluna, mensagem);
    // All values are converted before anything is written, so a bad date or number stops the save
    // with the database untouched.
    std::vector<std::pair<QString, QVariant>> valores;
    for (const CampoSaida& c : kCampos) {
        const QString col = QString::fromLatin1(c.coluna);
        const QString t = Texto(col).trimmed();
        // Stays a null value when the field is blank.
        QVariant v;
        if (!t.isEmpty()) {
            if (ehData(col)) {
                // Takes real dates only: 31/02/2024 is refused, although it fits the pattern.
                const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
                if (!d.isValid()) {
                    funcoes::Alerta(QStringLiteral("Data inválida: %1").arg(t));
                    Campo(col)->setFocus();
                    return false;
                }
                v = d;
            } else if (ehInteiro(col)) {
                bool ok = false;
                v = t.toLongLong(&ok);
                if (!ok) {
                    funcoes::Alerta(QStringLiteral("Número inválido: %1").arg(t));
                    Campo(col)->setFocus();
                    return false;
                }
            } else {
                v = t;
            }
        }
        valores.emplace_back(col, v);
    }
    try {
        if (lancamento_ <= 0) {
            // The number is kept, so a later save of this dialog rewrites the same sale. If the
            // insert throws, it stays as it was and the next try inserts again.
            lancamento_ = NovoCabecalhoSaida(db_, valores);
            return true;
        }
        // False means the row was not rewritten; the user is told to open the sale again and the
        // dialog stays open.
        if (!RegravarCabecalhoSaida(db_, lancamento_, valores)) {
            funcoes::Alerta(QStringLiteral("Esta venda foi alterada por outra estação; abra-a novamente."));
            return false;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    return true;
}

}  // namespace farmacia::ui
