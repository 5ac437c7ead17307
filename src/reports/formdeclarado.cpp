#include "formdeclarado.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/grafico.h"

#include "platform/settings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios {

namespace {

// Where the remembered filter values live (one name per filter that keeps its value).
const QString kGrupoLembrados = QStringLiteral("Relatorios - Filtros");

// The button of the declaration's own sheet, at `posicao` of the buttons' row.
QPushButton* botaoPlanilhaPropria(QWidget* form, QHBoxLayout* botoes, int posicao, const Declaracao& d)
{
    if (!d.planilhaPropria) return nullptr;
    auto* b = new QPushButton(d.textoPlanilhaPropria, form);
    b->setObjectName(QStringLiteral("planilhaPropria"));
    botoes->insertWidget(posicao, b);
    return b;
}

// The declaration's own sheet from the filters chosen: the checks first, the file asked only once
// there are rows, the button disabled meanwhile and given back also after a failure.
void gerarPlanilhaPropria(QWidget* form, const Declaracao& d, const FiltrosDeclarados& filtros, QPushButton* botao, QSqlDatabase db)
{
    if (!filtros.conferir()) return;
    botao->setText(QStringLiteral("Gerando..."));
    botao->setEnabled(false);
    QString arquivo;
    QString mensagem;
    try {
        mensagem = d.planilhaPropria(db, filtros.valores(), [&] {
            const QString sugerido = d.arquivoPlanilhaPropria.isEmpty() ? form->windowTitle() : d.arquivoPlanilhaPropria;
            arquivo = areaTrabalho()->salvarComo(QStringLiteral("Relatório"), sugerido + QStringLiteral(".xlsx"), QStringLiteral("Planilha (*.xlsx)"));
            if (!arquivo.isEmpty() && !arquivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".xlsx");
            return arquivo;
        });
    } catch (const std::exception& e) {
        mensagem = funcoes::MensagemErroUsuario(e);
    }
    botao->setText(d.textoPlanilhaPropria);
    botao->setEnabled(true);
    if (!mensagem.isEmpty()) funcoes::Alerta(mensagem);
    else if (!arquivo.isEmpty()) areaTrabalho()->abrir(arquivo);
}

}  // namespace

FiltrosDeclarados::FiltrosDeclarados(ReportForm& form, const Declaracao& d, const QDate& hoje) : form_(form), d_(d), hoje_(hoje)
{
    const ValoresFiltros padrao = valoresPadrao(d, hoje);
    form.de->setText(padrao.de);
    form.ate->setText(padrao.ate);
    form.mensagemPeriodo = d.periodo.mensagem;
    form.obsComDoisPontos = d.obsComDoisPontos;
    for (const FiltroDecl& f : d.filtros) {
        switch (f.tipo) {
        case TipoFiltro::Codigo: {
            FiltroCodigo& c = form.adicionarCodigo(f.rotulo, f.pesquisa);
            c.codigo->setObjectName(f.nome);
            c.codigo->setDigitos(f.digitos);
            c.mensagemNaoEncontrado = f.mensagemNaoEncontrado;
            c.nomeVazio = f.nomeVazio;
            if (!f.dica.isEmpty()) c.dica = f.dica;
            c.nome->setText(f.nomeVazio);
            c.codigo->setText(f.padraoTexto);
            codigos_[f.nome] = &c;
            break;
        }
        case TipoFiltro::Opcoes: {
            QList<QPair<QString, QString>> itens;
            for (const OpcaoFiltro& o : f.opcoes) itens << qMakePair(o.texto, o.valor);
            GrupoOpcoes& g = form.adicionarOpcoes(f.rotulo, itens, f.padrao);
            g.grupo->setObjectName(f.nome);
            opcoes_[f.nome] = &g;
            break;
        }
        case TipoFiltro::Marca: {
            QCheckBox* c = form.adicionarMarca(f.rotulo, f.caixa);
            c->setObjectName(f.nome);
            c->setChecked(f.padrao != 0);
            marcas_[f.nome] = c;
            break;
        }
        case TipoFiltro::Inteiro:
        case TipoFiltro::Numero: {
            auto* e = new QLineEdit(f.padraoTexto, &form);
            e->setObjectName(f.nome);
            if (f.tipo == TipoFiltro::Inteiro) e->setValidator(new QIntValidator(0, 999999, e));
            else e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}([,.][0-9]{0,4})?")), e));
            inteiros_[f.nome] = e;
            form.adicionarFiltro(f.rotulo, e);
            break;
        }
        case TipoFiltro::Texto: {
            const QString texto = f.lembrar.isEmpty() ? f.padraoTexto : platform::Settings::value(kGrupoLembrados, f.lembrar, f.padraoTexto).toString();
            auto* e = new QLineEdit(texto, &form);
            e->setObjectName(f.nome);
            e->setMaxLength(f.tamanho);
            inteiros_[f.nome] = e;
            form.adicionarFiltro(f.rotulo, e);
            break;
        }
        case TipoFiltro::Data: {
            auto* e = new CampoData(&form);
            e->setObjectName(f.nome);
            e->setText(f.padraoTexto);
            e->relogio = [hoje] { return hoje; };
            inteiros_[f.nome] = e;
            form.adicionarFiltro(f.rotulo, e);
            break;
        }
        case TipoFiltro::Lista: {
            auto* c = new QComboBox(&form);
            c->setObjectName(f.nome);
            listas_[f.nome] = c;
            form.adicionarFiltro(f.rotulo, c);
            break;
        }
        }
    }
    // the lists in screen order: one that follows another is filled once that one is
    for (const FiltroDecl& f : d.filtros) {
        if (f.tipo != TipoFiltro::Lista) continue;
        recarregarLista(f);
        if (f.padraoTexto.size()) listas_[f.nome]->setCurrentText(f.padraoTexto);
        for (const FiltroDecl& seguinte : d.filtros)
            if (seguinte.tipo == TipoFiltro::Lista && seguinte.habilitadoPor == f.nome)
                QObject::connect(listas_[f.nome], &QComboBox::currentTextChanged, &form, [this, &seguinte] { recarregarLista(seguinte); });
    }
    // a mark that a given code excludes is cleared again when ticked while the code holds a value
    for (const FiltroDecl& f : d.filtros) {
        if (f.excluidoPor.isEmpty() || !marcas_.count(f.nome) || !codigos_.count(f.excluidoPor)) continue;
        QCheckBox* marca = marcas_[f.nome];
        const FiltroCodigo* codigo = codigos_[f.excluidoPor];
        QObject::connect(marca, &QCheckBox::toggled, marca, [marca, codigo](bool marcada) {
            if (marcada && !codigo->codigo->text().trimmed().isEmpty()) marca->setChecked(false);
        });
    }
    // a filter enabled by a mark follows it
    for (const FiltroDecl& f : d.filtros) {
        if (f.habilitadoPor.isEmpty() || !marcas_.count(f.habilitadoPor)) continue;
        QCheckBox* marca = marcas_[f.habilitadoPor];
        QWidget* w = widget(f.nome);
        if (!w) continue;
        w->setEnabled(marca->isChecked());
        QObject::connect(marca, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    // a mark enabled only under some options follows them
    for (const FiltroDecl& f : d.filtros) {
        if (f.habilitadoPor.isEmpty() || !opcoes_.count(f.habilitadoPor) || !marcas_.count(f.nome)) continue;
        QCheckBox* m = marcas_[f.nome];
        const auto seguir = [this, &f, m] { m->setEnabled(filtroAtivo(d_, f, valores())); };
        QObject::connect(opcoes_[f.habilitadoPor]->grupo, &QButtonGroup::idToggled, &form, seguir);
        seguir();
    }
    // a code enabled only under some options is emptied while they are not chosen
    for (const FiltroDecl& f : d.filtros) {
        if (f.habilitadoPor.isEmpty() || !opcoes_.count(f.habilitadoPor) || !codigos_.count(f.nome)) continue;
        FiltroCodigo* c = codigos_[f.nome];
        const auto seguir = [this, &f, c] {
            const bool ativo = filtroAtivo(d_, f, valores());
            if (ativo == c->codigo->isEnabled() && (ativo || c->codigo->text().isEmpty())) return;
            c->codigo->setEnabled(ativo);
            {
                const QSignalBlocker quieto(c->codigo);
                c->codigo->clear();
            }
            c->nome->setText(!ativo && !f.nomeDesabilitado.isEmpty() ? f.nomeDesabilitado : f.nomeVazio);
        };
        QObject::connect(opcoes_[f.habilitadoPor]->grupo, &QButtonGroup::idToggled, &form, seguir);
        seguir();
    }
    // a number, text or date enabled only under some options follows them, keeping what was typed
    // (choosing those options again finds it there)
    for (const FiltroDecl& f : d.filtros) {
        if (f.habilitadoPor.isEmpty() || !opcoes_.count(f.habilitadoPor) || marcas_.count(f.nome) || codigos_.count(f.nome)
            || f.tipo == TipoFiltro::Lista)
            continue;
        QWidget* w = widget(f.nome);
        if (!w) continue;
        const auto seguir = [this, &f, w] { w->setEnabled(filtroAtivo(d_, f, valores())); };
        QObject::connect(opcoes_[f.habilitadoPor]->grupo, &QButtonGroup::idToggled, &form, seguir);
        seguir();
    }
    if (!d.textoPlanilha.isEmpty()) {
        form.gerarNoExcel = form.adicionarMarca(d.textoPlanilha);
        form.gerarNoExcel->setObjectName(QStringLiteral("gerarNoExcel"));
    }
}

void FiltrosDeclarados::recarregarLista(const FiltroDecl& f)
{
    QComboBox* c = listas_[f.nome];
    const ValoresFiltros v = valores();
    const bool ativo = filtroAtivo(d_, f, v);
    const QStringList itens = ativo ? itensLista(d_, f, form_.db(), v) : QStringList();
    {
        const QSignalBlocker quieto(c);
        c->clear();
        c->addItem(QString());
        c->addItems(itens);
    }
    c->setEnabled(ativo);
    // what follows it empties too
    emit c->currentTextChanged(QString());
}

void FiltrosDeclarados::lembrarValores() const
{
    const ValoresFiltros v = valores();
    for (const FiltroDecl& f : d_.filtros)
        if (!f.lembrar.isEmpty()) platform::Settings::setValue(kGrupoLembrados, f.lembrar, v.valores.value(f.nome));
}

QWidget* FiltrosDeclarados::widget(const QString& nome) const
{
    if (nome == QLatin1String("de")) return form_.de;
    if (nome == QLatin1String("ate")) return form_.ate;
    if (auto i = codigos_.find(nome); i != codigos_.end()) return i->second->codigo;
    if (auto i = marcas_.find(nome); i != marcas_.end()) return i->second;
    if (auto i = inteiros_.find(nome); i != inteiros_.end()) return i->second;
    if (auto i = listas_.find(nome); i != listas_.end()) return i->second;
    if (auto i = opcoes_.find(nome); i != opcoes_.end())
        return i->second->grupo->checkedButton() ? i->second->grupo->checkedButton() : i->second->grupo->button(0);
    return nullptr;
}

ValoresFiltros FiltrosDeclarados::valores() const
{
    ValoresFiltros v;
    v.hoje = hoje_;
    // a date typed without its bars as the dates are read and printed
    const auto data = [](const CampoData* c) {
        const auto d = c->data();
        return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : c->text();
    };
    v.de = data(form_.de);
    v.ate = data(form_.ate);
    for (const auto& [nome, c] : codigos_) v.valores[nome] = c->codigo->text();
    for (const auto& [nome, g] : opcoes_) v.valores[nome] = g->valor();
    for (const auto& [nome, m] : marcas_) v.valores[nome] = m->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    for (const auto& [nome, e] : inteiros_) v.valores[nome] = e->text();
    for (const auto& [nome, c] : listas_) v.valores[nome] = c->currentText();
    for (auto it = proprios_.begin(); it != proprios_.end(); ++it) v.valores[it.key()] = it.value();
    return v;
}

bool FiltrosDeclarados::conferir() const
{
    const auto recusa = verificar(d_, valores());
    if (!recusa) return true;
    funcoes::Alerta(recusa->mensagem);
    if (QWidget* w = widget(recusa->foco)) w->setFocus();
    return false;
}

FormDeclarado::FormDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : ReportForm(d.caption, db, parent), d_(declaracaoAberta(d))
{
    setWindowTitle(d_.caption);
    setObjectName(d_.classe.mid(1));
    aguardar = d.aguardar;
    filtros_ = std::make_unique<FiltrosDeclarados>(*this, d_, hoje ? hoje() : QDate::currentDate());
    // the reads' connection logged in now, not on each Confirmar
    leitura_ = abrirConexaoLeitura(d_, db, filtros_->valores());
    if ((planilhaBotao = botaoPlanilhaPropria(this, botoes(), botoes()->indexOf(cancelar), d_))) {
        connect(planilhaBotao, &QPushButton::clicked, this, &FormDeclarado::planilhaClick);
        if (!d_.quandoPlanilhaPropria.empty()) {
            // shown only for the choices it belongs to
            const auto mostrar = [this] { planilhaBotao->setVisible(condicoesValem(d_, d_.quandoPlanilhaPropria, filtros_->valores())); };
            for (QButtonGroup* g : findChildren<QButtonGroup*>()) connect(g, &QButtonGroup::idToggled, this, mostrar);
            for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::toggled, this, mostrar);
            mostrar();
        }
    }
}

FormDeclarado::~FormDeclarado()
{
    // also where a view of the last run outlives the form
    if (leitura_) leitura_->fechar();
}

void FormDeclarado::closeEvent(QCloseEvent* e)
{
    if (leitura_) leitura_->fechar();
    ReportForm::closeEvent(e);
}

void FormDeclarado::planilhaClick()
{
    gerarPlanilhaPropria(this, d_, *filtros_, planilhaBotao, db());
}

void FormDeclarado::consultar()
{
    filtros_->lembrarValores();
    // printed as laid out: the rows a batch at a time
    execucao_ = executarDeclaracao(d_, db(), filtros_->valores(), LeituraLinhas::EmLotes, leitura_);
    tituloFixo = execucao_.titulo;
}

std::unique_ptr<report::Relatorio> FormDeclarado::relatorio()
{
    if (!execucao_.variante) return nullptr;
    return montarRelatorio(execucao_, parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
}

void FormDeclarado::depoisDoRelatorio()
{
    // the rows read in batches hold the kept connection (and, while the server still sends, a
    // transaction): let go once printed (the connection stays, idle, for the next Confirmar)
    for (const auto& v : execucao_.dados)
        if (v && v->emLotes()) v->liberar();
}

std::shared_ptr<report::VisaoDados> FormDeclarado::linhasPlanilha()
{
    return execucao_.dados.empty() ? nullptr : execucao_.dados.front();
}

bool FormDeclarado::escreverPlanilha(const QString& arquivo)
{
    return gravarPlanilha(execucao_, arquivo);
}

FormGradeDeclarado::FormGradeDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : GridReportForm(d.caption, db, parent), d_(declaracaoAberta(d))
{
    setWindowTitle(d_.caption);
    setObjectName(d_.classe.mid(1));
    filtros_ = std::make_unique<FiltrosDeclarados>(*this, d_, hoje ? hoje() : QDate::currentDate());
    tituloImpressao = d_.tituloGrade;
    excelBotao->setVisible(d_.excelGrade);
    if ((planilhaBotao = botaoPlanilhaPropria(this, botoes(), 4, d_)))
        connect(planilhaBotao, &QPushButton::clicked, this, &FormGradeDeclarado::planilhaClick);
    if (d_.grafico) {
        // the grid as the level "Colunas", the chart beside it
        auto* v = static_cast<QVBoxLayout*>(layout());
        const int i = v->indexOf(grade);
        v->removeWidget(grade);
        niveis = new QTabWidget(this);
        niveis->setObjectName(QStringLiteral("niveis"));
        niveis->addTab(grade, QStringLiteral("Colunas"));
        grafico = new GraficoBarras(d_.grafico->titulo, niveis);
        grafico->setObjectName(QStringLiteral("grafico"));
        niveis->addTab(grafico, QStringLiteral("Gráfico"));
        v->insertWidget(i, niveis, 1);
    }
    if (!d_.paginasGrade.empty()) {
        // one grid under the pages' tabs: a page shows its own rows once consulted, the dates
        // enabled only where the page has a period
        paginas = new QTabBar(this);
        paginas->setObjectName(QStringLiteral("paginas"));
        for (const PaginaGrade& p : d_.paginasGrade) paginas->addTab(p.texto);
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, paginas);
        const auto mostrar = [this](int i) {
            filtros_->definirValor(QStringLiteral("pagina"), QString::number(i));
            const bool periodo = i >= 0 && i < int(d_.paginasGrade.size()) && d_.paginasGrade[size_t(i)].periodo;
            de->setEnabled(periodo);
            ate->setEnabled(periodo);
            execucao_ = Execucao{};
            modelo().definir(std::make_shared<report::VisaoDados>(), {});
            if (auto* m = qobject_cast<QStandardItemModel*>(rodape->model())) m->clear();
        };
        connect(paginas, &QTabBar::currentChanged, this, mostrar);
        mostrar(0);
    }
}

void FormGradeDeclarado::planilhaClick()
{
    gerarPlanilhaPropria(this, d_, *filtros_, planilhaBotao, db());
}

std::shared_ptr<report::VisaoDados> FormGradeDeclarado::consultarGrade()
{
    filtros_->lembrarValores();
    execucao_ = executarDeclaracao(d_, db(), filtros_->valores());
    if (grafico) {
        QStringList categorias;
        std::vector<GraficoBarras::Serie> series;
        for (const auto& [legenda, campo] : d_.grafico->series) series.push_back({legenda, {}});
        if (!execucao_.vazio()) {
            const report::VisaoDados& l = *execucao_.dados.front();
            for (int i = 0; i < l.quantidade(); ++i) {
                const QVariant c = l.valor(i, d_.grafico->categoria);
                categorias << (c.typeId() == QMetaType::QDate ? c.toDate().toString(QStringLiteral("dd/MM/yyyy")) : c.toString());
                for (size_t s = 0; s < series.size(); ++s) {
                    const auto n = report::decimalDe(l.valor(i, d_.grafico->series[s].second));
                    series[s].valores << (n ? report::formatarNumero(*n, QStringLiteral("#,##0.00")) : QString());
                }
            }
        }
        grafico->DefinirCategorias(categorias, std::move(series));
    }
    tituloImpressao = execucao_.variante && !execucao_.variante->tituloGrade.isEmpty() ? execucao_.variante->tituloGrade : d_.tituloGrade;
    return execucao_.dados.empty() ? nullptr : execucao_.dados.front();
}

std::vector<ColunaGrade> FormGradeDeclarado::colunasGrade() const
{
    return execucao_.variante ? execucao_.variante->grade : std::vector<ColunaGrade>{};
}

QWidget* criarFormDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje)
{
    if (d.grade) return new FormGradeDeclarado(d, db, std::move(hoje));
    return new FormDeclarado(d, db, std::move(hoje));
}

}  // namespace relatorios
