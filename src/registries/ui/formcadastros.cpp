/*
 * Adds to the generic registry form what three classes need beyond their declaration: a timetable
 * page for sellers, an activity diary for animals, and printing and a search key for
 * prescriptions. ComplementarFormulario chooses by class, and the chosen function hangs its
 * actions and pages on the form. The handlers share the form's controller by reference, and the
 * extra pages reload from the database when the tab changes. The helpers at the top serve sellers
 * and animals.
 */
#include "registries/ui/formcadastros.h"

#include "registries/cadastros/animais.h"
#include "registries/cadastros/cadastros.h"
#include "registries/cadastros/receitas.h"
#include "registries/cadastros/vendedores.h"
#include "registries/relatorios/impressoes.h"
#include "registries/servicos_shell.h"
#include "registries/ui/formregistro.h"
#include "registries/ui/modelo_grade.h"
#include "registries/vendas/romaneio.h"
#include "reports/servicos.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace registries {

namespace {

// Read-only and selected by rows, so the current index always stands for a whole record; changes
// go through the buttons beside the grid.
QTableView* tabelaCadastro(QWidget* pai, ModeloGrade* modelo)
{
    auto* t = new QTableView(pai);
    t->setModel(modelo);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// Outside a change, asks to start one (the photo and webcam buttons); true when editing.
bool emEdicaoCadastro(ControladorRegistro& c)
{
    // Asks nothing when a change is already open. After a yes, the result of Alterar() is passed
    // on, so a change that couldn't start also stops the caller.
    if (c.Editando()) return true;
    if (funcoes::Pergunta(QStringLiteral("Deseja alterar o registro selecionado?"))) return c.Alterar();
    return false;
}

// The webcam's picture into the record's photo, fitted by the registries' routine.
void webcamCadastro(ControladorRegistro& c, const QString& aux)
{
    // An empty file name means no picture was taken, and the record keeps the photo it has.
    const QString arquivo = Shell().WebCam(aux);
    if (!arquivo.isEmpty()) CarregarFoto(c, QStringLiteral("imagem"), arquivo);
}

void complementarVendedores(FormRegistro* f)
{
    ControladorRegistro& c = f->Controlador();
    f->Legenda()->setText(QStringLiteral("Senha de identificação: cada vendedor recebe a sua; não há senha padrão."));
    f->AdicionarAcao(QStringLiteral("WebCam"), [&c] {
        // The change must be open first, because the picture goes into the record being edited and
        // is not stored by itself.
        if (emEdicaoCadastro(c)) webcamCadastro(c, QStringLiteral("V"));
    })->setToolTip(QStringLiteral("Capturar foto da WebCam !"));
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("GradeHorarios"));
    auto* l = new QVBoxLayout(pagina);
    auto* modelo = new ModeloGrade(pagina);
    QTableView* tabela = tabelaCadastro(pagina, modelo);
    auto* entrada = new QHBoxLayout;
    auto* data = new QDateEdit(QDate::currentDate());
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* hora = new QLineEdit;
    hora->setInputMask(QStringLiteral("99:99:99;_"));
    hora->setText(QStringLiteral("08:00:00"));
    auto* incluir = new QPushButton(QStringLiteral("Incluir"));
    auto* excluir = new QPushButton(QStringLiteral("Excluir"));
    entrada->addWidget(new QLabel(QStringLiteral("Data")));
    entrada->addWidget(data);
    entrada->addWidget(new QLabel(QStringLiteral("Hora Entrada")));
    entrada->addWidget(hora);
    entrada->addWidget(incluir);
    entrada->addWidget(excluir);
    l->addLayout(entrada);
    l->addWidget(tabela);
    // Reloads the grid and sets whether the page can be used. During a change of the seller no
    // code is passed and the page is disabled, so times are added or removed just while browsing.
    // Each row carries "chave" although no column shows it: Excluir finds its record by it.
    auto atualizar = [&c, modelo, pagina] {
        QList<QVariantMap> linhas;
        for (const HoraGrade& h : GradeHoras(c.Editando() ? QVariant() : c.Valor(QStringLiteral("codigo")), c.Banco()))
            linhas.append({{QStringLiteral("chave"), h.chave}, {QStringLiteral("data"), h.data}, {QStringLiteral("hora_entrada"), h.horaEntrada}});
        modelo->Definir({{QStringLiteral("data"), QStringLiteral("Data")}, {QStringLiteral("hora_entrada"), QStringLiteral("Hora Entrada")}}, linhas);
        pagina->setEnabled(!c.Editando());
    };
    QObject::connect(incluir, &QPushButton::clicked, pagina, [&c, data, hora, atualizar] {
        // The leading 0 stands in the key's place, as a new entry has none yet.
        GravarHoraGrade(c, {0, data->date(), hora->text()});
        atualizar();
    });
    QObject::connect(excluir, &QPushButton::clicked, pagina, [&c, tabela, modelo, atualizar] {
        const QModelIndex i = tabela->currentIndex();
        // With no current row the key passed is 0, and ExcluirHoraGrade is still called.
        ExcluirHoraGrade(c, i.isValid() ? modelo->Linha(i.row()).value(QStringLiteral("chave")).toInt() : 0);
        atualizar();
    });
    f->AdicionarPaginaCadastro(QStringLiteral("Grade Horários"), pagina);
    // Connected after the page was added, so adding it can't trigger a reload. The grid is empty
    // until the first change of tab, and a change to any other tab reloads it too.
    QObject::connect(f->PaginasCadastro(), &QTabWidget::currentChanged, pagina, atualizar);
}

void complementarAnimais(FormRegistro* f)
{
    ControladorRegistro& c = f->Controlador();
    f->AoPreparar = [f] {
        const int opcao = ColunaPesquisaAnimais(Shell().UsuarioAtual());
        // A stored option outside the list is ignored: with 5 entries, 0 to 4 are accepted and 5
        // leaves the present choice. The signal is connected after this line, so restoring the
        // option doesn't store it again.
        if (opcao >= 0 && opcao < f->CampoPesquisa()->count()) f->CampoPesquisa()->setCurrentIndex(opcao);
        QObject::connect(f->CampoPesquisa(), &QComboBox::currentIndexChanged, f,
                         [](int i) { GuardarColunaPesquisaAnimais(Shell().UsuarioAtual(), i); });
    };
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("RegistroAtividade"));
    auto* l = new QVBoxLayout(pagina);
    auto* modelo = new ModeloGrade(pagina);
    auto* campos = new QFormLayout;
    // Each name is a column of the diary: it becomes the editor's object name, the key read from
    // the grid's row on Alterar and the key written on Salvar. A name that differs from the column
    // would leave its editor blank.
    const std::pair<const char*, const char*> textos[] = {{"reg_atividade", "Atividade"}, {"reg_comportamento", "Comportamento"},
                                                         {"reg_diarias", "Diário"}, {"obs_estado", "Observação Estado do Animal"},
                                                         {"reg_alimentacao", "Alimentação"}, {"reg_hidratacao", "Hidratação"},
                                                         {"reg_higiene", "Higiene"}};
    QList<std::pair<QString, QLineEdit*>> editores;
    for (const auto& [col, rotulo] : textos) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(col));
        editores.append({QString::fromLatin1(col), e});
        campos->addRow(QString::fromUtf8(rotulo), e);
    }
    // "Estado": "Bom" (true) or "Ruim" (false)
    auto* estado = new QWidget;
    auto* le = new QHBoxLayout(estado);
    le->setContentsMargins(0, 0, 0, 0);
    auto* bom = new QRadioButton(QStringLiteral("Bom"), estado);
    bom->setObjectName(QStringLiteral("estado_bom"));
    auto* ruim = new QRadioButton(QStringLiteral("Ruim"), estado);
    ruim->setObjectName(QStringLiteral("estado_ruim"));
    bom->setChecked(true);
    le->addWidget(bom);
    le->addWidget(ruim);
    le->addStretch();
    campos->addRow(QStringLiteral("Estado"), estado);
    // The diary's navigator: insert, edit, save and cancel, one row at a time.
    auto* botoes = new QHBoxLayout;
    // Adds the button to the row at once, so the order of the calls is the order on screen. The
    // layout is held by reference, so this helper must not outlive the function.
    const auto botaoDiario = [&botoes](const char* nome, const char* texto, const char* dica) {
        auto* b = new QPushButton(QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        botoes->addWidget(b);
        return b;
    };
    QPushButton* incluir = botaoDiario("DiarioIncluir", "Incluir", "Clique aqui para incluir.");
    QPushButton* alterar = botaoDiario("DiarioAlterar", "Alterar", "Clique aqui para alterar.");
    QPushButton* salvar = botaoDiario("DiarioSalvar", "Salvar", "Clique aqui para salvar.");
    QPushButton* abandonar = botaoDiario("DiarioAbandonar", "Abandonar", "Clique aqui para abandornar.");
    botoes->addStretch();
    campos->addRow(botoes);
    l->addLayout(campos);
    QTableView* tabela = tabelaCadastro(pagina, modelo);
    tabela->setObjectName(QStringLiteral("GradeDiario"));
    l->addWidget(tabela);
    // the row being written: none while browsing, an empty key while inserting
    auto editando = std::make_shared<std::optional<QVariant>>();
    // The handlers copy what they capture, so the state sits behind a shared_ptr for all the
    // copies to see the same one. While a row is being written, the fields, Salvar and Abandonar
    // are enabled and Incluir is not; Alterar needs browsing and a current row.
    const auto estadoBotoes = [=] {
        const bool e = editando->has_value();
        for (const auto& par : editores) par.second->setEnabled(e);
        estado->setEnabled(e);
        incluir->setEnabled(!e);
        alterar->setEnabled(!e && tabela->currentIndex().isValid());
        salvar->setEnabled(e);
        abandonar->setEnabled(e);
    };
    // Reloads the diary and returns to browsing, so changing tabs drops a row not yet saved.
    auto atualizar = [&c, modelo, pagina, editando, estadoBotoes] {
        const QVariant animal = c.Editando() ? QVariant() : c.Valor(QStringLiteral("codigo"));
        QList<QVariantMap> linhas = DiarioAnimal(animal, c.Banco());
        // A state never recorded gets an empty text. Without the null test, toBool() would give
        // false and the grid would show "Ruim".
        for (QVariantMap& m : linhas)
            m.insert(QStringLiteral("estado_texto"),
                     m.value(QStringLiteral("estado_animal")).isNull() ? QString()
                     : m.value(QStringLiteral("estado_animal")).toBool() ? QStringLiteral("Bom")
                                                                         : QStringLiteral("Ruim"));
        modelo->Definir({{QStringLiteral("data_registro"), QStringLiteral("Data")}, {QStringLiteral("reg_atividade"), QStringLiteral("Atividade")},
                         {QStringLiteral("reg_comportamento"), QStringLiteral("Comportamento")}, {QStringLiteral("reg_diarias"), QStringLiteral("Diário")},
                         {QStringLiteral("estado_texto"), QStringLiteral("Estado")}, {QStringLiteral("obs_estado"), QStringLiteral("Observação Estado do Animal")},
                         {QStringLiteral("reg_alimentacao"), QStringLiteral("Alimentação")},
                         {QStringLiteral("reg_hidratacao"), QStringLiteral("Hidratação")}, {QStringLiteral("reg_higiene"), QStringLiteral("Higiene")}},
                        linhas);
        // A diary row needs a stored animal. While the animal itself is being changed the code is
        // a null QVariant, which converts to 0, so the page is disabled.
        pagina->setEnabled(animal.toLongLong() > 0);
        editando->reset();
        estadoBotoes();
    };
    const auto limpar = [editores, bom] {
        for (const auto& par : editores) par.second->clear();
        bom->setChecked(true);
    };
    // The selection model is created by setModel, so the connection must follow tabelaCadastro. It
    // keeps Alterar in step with the current row.
    QObject::connect(tabela->selectionModel(), &QItemSelectionModel::currentChanged, pagina, estadoBotoes);
    // Starts a row with blank fields and "Bom". The assignment below leaves the optional holding a
    // null QVariant, which counts as editing; reset() would mean browsing.
    QObject::connect(incluir, &QPushButton::clicked, pagina, [=] {
        limpar();
        *editando = QVariant();
        estadoBotoes();
        if (!editores.isEmpty()) editores.first().second->setFocus();
    });
    // Copies the current row into the editors and keeps its "pk", which the grid doesn't show, so
    // that Salvar updates this row.
    QObject::connect(alterar, &QPushButton::clicked, pagina, [=] {
        const QModelIndex i = tabela->currentIndex();
        if (!i.isValid()) return;
        const QVariantMap& linha = modelo->Linha(i.row());
        for (const auto& [col, e] : editores) e->setText(linha.value(col).toString());
        (linha.value(QStringLiteral("estado_animal")).toBool() ? bom : ruim)->setChecked(true);
        *editando = linha.value(QStringLiteral("pk"));
        estadoBotoes();
    });
    QObject::connect(salvar, &QPushButton::clicked, pagina, [=, &c] {
        if (!editando->has_value()) return;
        QVariantMap linha{{QStringLiteral("estado_animal"), bom->isChecked()}};
        // The key goes along just for an existing row: after Alterar on pk 12 the map holds pk 12,
        // after Incluir it has no pk at all. The first star reaches the optional, the second its
        // value.
        if (!(*editando)->isNull()) linha.insert(QStringLiteral("pk"), **editando);
        for (const auto& [col, e] : editores) linha.insert(col, e->text());
        try {
            GravarDiarioAnimal(c.Valor(QStringLiteral("codigo")), linha, c.Banco());
        } catch (const Exception& e) {
            funcoes::Erro(e.Message());
            // Leaves before the clearing, so after an error the text and the editing state remain
            // and the user can correct and save again.
            return;
        }
        limpar();
        atualizar();
    });
    // Nothing was written, so the grid needs no reload; the typed text is dropped and the state
    // goes back to browsing.
    QObject::connect(abandonar, &QPushButton::clicked, pagina, [=] {
        limpar();
        editando->reset();
        estadoBotoes();
    });
    // Sets the starting state, since atualizar first runs on a change of tab: until then the
    // fields are disabled and Incluir is enabled.
    estadoBotoes();
    f->AdicionarPaginaCadastro(QStringLiteral("Registro de Atividade"), pagina);
    QObject::connect(f->PaginasCadastro(), &QTabWidget::currentChanged, pagina, atualizar);
    f->AdicionarAcao(QStringLiteral("WebCam"), [&c] {
        if (emEdicaoCadastro(c)) webcamCadastro(c, QStringLiteral("A"));
    })->setToolTip(QStringLiteral("Capturar foto da WebCam !"));
}

void complementarReceitas(FormRegistro* f)
{
    ControladorRegistro& c = f->Controlador();
    f->AdicionarAcao(QStringLiteral("Imprimir"), [&c] { ImprimirReceita(c); })->setObjectName(QStringLiteral("Imprimir"));
    f->AoF6Campo = [f, &c](const QString& coluna) {
        // False tells the caller that the key was not handled here: the column is undeclared or
        // its editor is not a code with a name.
        const CampoDeclarado* campo = c.Declaracao().campo(coluna);
        if (!campo || campo->editor != Editor::CodigoNome) return false;
        if (const auto r = Shell().Pesquisar(campo->pesquisa)) {
            // Any code-and-name column other than the customer's is taken as the doctor's, so a
            // third one in this registry would need its own branch. A search without a choice
            // writes nothing, yet the key still counts as handled.
            if (coluna == QLatin1String("codigo_cliente")) EscolherClienteReceita(c, *r);
            else EscolherMedicoReceita(c, *r);
        }
        f->Atualizar();
        return true;
    };
}

}  // namespace

// Compares the class in the declaration, in exact letter case, and not the name the form was asked
// for. Other classes are left unchanged. Call it once per form, since each call adds the actions
// and pages again.
void ComplementarFormulario(FormRegistro* f)
{
    const QString classe = f->Controlador().Declaracao().classe;
    if (classe == QLatin1String("TFrmCadastroVendedores")) complementarVendedores(f);
    else if (classe == QLatin1String("TFrmCadastroAnimais")) complementarAnimais(f);
    else if (classe == QLatin1String("TFrmCadastroReceitas")) complementarReceitas(f);
}

}  // namespace registries
