#include "products/entrada/ui/frmentradaprodutos3.h"

#include "shell/mensagens.h"
#include "finance/payables/ui/pesquisa_codigo.h"
#include "products/entrada/ui/acoes_entrada.h"
#include "shell/ui/editor_valor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Entrada {

namespace {

constexpr int kPaginaVista = 0;
constexpr int kPaginaPrazo = 1;

QLineEdit* campoDigitos(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), e));
    return e;
}

QTableWidget* listaPagto(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem* celulaPagto(const QString& texto, bool editavel)
{
    auto* c = new QTableWidgetItem(texto);
    if (!editavel) c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    return c;
}

}  // namespace

TFrmEntradaProdutos3::TFrmEntradaProdutos3(QSqlDatabase db, int numero, const ContextoEntrada& ctx,
                                           const ConfiguracaoEntrada& cfg, PesquisaContaBanco pesquisarConta,
                                           QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), ctx_(ctx), cfg_(cfg), pesquisarConta_(std::move(pesquisarConta))
{
    setObjectName(QStringLiteral("FrmEntradaProdutos3"));
    setWindowTitle(QStringLiteral("Entrada De Produtos - Pagto"));
    if (!pesquisarConta_)
        pesquisarConta_ = [this](QWidget* pai) -> std::optional<int> {
            const auto r = PagamentoContas::PesquisarCodigo(db_, QStringLiteral("contas"), QStringLiteral("nome_conta"),
                                                            QStringLiteral("Pesquisa De Bancos"),
                                                            QStringLiteral("EntradaProdutos3_contas"), pai);
            return r ? std::optional<int>(r->value(QStringLiteral("codigo")).toInt()) : std::nullopt;
        };
    const Cabecalho cab = LerCabecalho(db_, numero_);
    lancada_ = cab.lancado;
    xml_ = cab.xml;
    bancario_ = PagamentoBancarioHabilitado(db_, ctx_.estacao);

    const auto editor = [this](const char* nome, const QString& rotulo, bool somenteLeitura) {
        auto* e = new funcoes::EditorValor(QString::fromLatin1(nome), this, somenteLeitura || lancada_);
        e->DefinirRotulo(rotulo);
        return e;
    };
    subTotal_ = editor("SubTotal", QStringLiteral("Sub-Total"), true);
    desconto_ = editor("Desconto", QStringLiteral("Desconto"), false);
    bonificacao_ = editor("Bonificacao", QStringLiteral("Bonificação"), true);
    total_ = editor("Total", QStringLiteral("Total"), true);
    dinheiro_ = editor("Dinheiro", QStringLiteral("Dinheiro"), false);
    chequeBom_ = editor("ChequeBom", QStringLiteral("Cheque-Bom"), false);
    chequePre_ = editor("ChequePre", QStringLiteral("Cheque-Pré"), false);
    cartao_ = editor("Cartao", QStringLiteral("Cartão"), false);
    ticket_ = editor("Ticket", QStringLiteral("PIX"), false);
    outros_ = editor("Outros", QStringLiteral("Outros"), false);
    troco_ = editor("Troco", QStringLiteral("Troco"), true);
    troco_->PermitirNegativo(true);
    // With apportionment an imported entry's discount is the invoice's own.
    desconto_->setEnabled(!(cfg_.calcularCustoRatear && xml_));
    possuiNota_ = new QCheckBox(QStringLiteral("Possui Nota?"), this);
    possuiNota_->setObjectName(QStringLiteral("PossuiNota"));
    possuiNota_->setEnabled(!lancada_);
    possuiNota_->setVisible(BotaoComSemNota(db_, ctx_.estacao));

    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Sub-Total"), subTotal_);
    totais->addRow(QStringLiteral("Desconto"), desconto_);
    totais->addRow(QStringLiteral("Bonificação"), bonificacao_);
    totais->addRow(QStringLiteral("Total"), total_);
    totais->addRow(possuiNota_);

    // "A Vista": the amounts, then the bank payments.
    auto* vista = new QWidget(this);
    auto* fv = new QFormLayout;
    fv->addRow(QStringLiteral("Dinheiro"), dinheiro_);
    fv->addRow(QStringLiteral("Cheque-Bom"), chequeBom_);
    fv->addRow(QStringLiteral("Cheque-Pré"), chequePre_);
    fv->addRow(QStringLiteral("Cartão"), cartao_);
    fv->addRow(QStringLiteral("PIX"), ticket_);
    fv->addRow(QStringLiteral("Outros"), outros_);
    fv->addRow(QStringLiteral("Troco"), troco_);
    grupoBancos_ = new QGroupBox(QStringLiteral("Pagamento Bancário"), vista);
    grupoBancos_->setObjectName(QStringLiteral("GrupoPagamentoBancario"));
    conta_ = campoDigitos(grupoBancos_, "CodigoConta", 9);
    nomeConta_ = new QLabel(grupoBancos_);
    nomeConta_->setObjectName(QStringLiteral("NomeConta"));
    dataCheque_ = new QDateEdit(cab.emissao.isValid() ? cab.emissao : ctx_.hoje, grupoBancos_);
    dataCheque_->setObjectName(QStringLiteral("DataCheque"));
    dataCheque_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dataCheque_->setCalendarPopup(true);
    cheque_ = campoDigitos(grupoBancos_, "Cheque", 9);
    valorBanco_ = new funcoes::EditorValor(QStringLiteral("ValorBanco"), grupoBancos_);
    valorBanco_->DefinirRotulo(QStringLiteral("Valor"));
    baixa_ = new QCheckBox(QStringLiteral("Baixar?"), grupoBancos_);
    baixa_->setObjectName(QStringLiteral("Baixa"));
    baixa_->setChecked(true);
    historico_ = new QLineEdit(grupoBancos_);
    historico_->setObjectName(QStringLiteral("Historico"));
    historico_->setMaxLength(60);
    const auto botao = [this](const QString& t, const char* nome) {
        auto* b = new QPushButton(t, grupoBancos_);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    incluirBanco_ = botao(QStringLiteral(" &Incluir - [F2] "), "btnIncluirBanco");
    salvarBanco_ = botao(QStringLiteral("&Salvar - [F7]"), "btnSalvarBanco");
    abandonarBanco_ = botao(QStringLiteral("[F8] - A&bandonar"), "btnAbandonarBanco");
    alterarBanco_ = botao(QStringLiteral("Alterar"), "btnAlterarBanco");
    excluirBanco_ = botao(QStringLiteral("Excluir"), "btnExcluirBanco");
    auto* fb = new QFormLayout;
    auto* linhaConta = new QHBoxLayout;
    linhaConta->addWidget(conta_);
    linhaConta->addWidget(nomeConta_, 1);
    fb->addRow(QStringLiteral("Código"), linhaConta);
    fb->addRow(QStringLiteral("DATA "), dataCheque_);
    fb->addRow(QStringLiteral("Nº Cheque"), cheque_);
    fb->addRow(QStringLiteral("Valor"), valorBanco_);
    fb->addRow(baixa_);
    fb->addRow(QStringLiteral("Histórico"), historico_);
    auto* botoesBanco = new QHBoxLayout;
    for (QPushButton* b : {incluirBanco_, salvarBanco_, abandonarBanco_, alterarBanco_, excluirBanco_})
        botoesBanco->addWidget(b);
    bancos_ = listaPagto(grupoBancos_, "GridEntrad4",
                         {QStringLiteral("Cod. Conta"), QStringLiteral("Conta"), QStringLiteral("Data Cheque"),
                          QStringLiteral("Nº Cheque"), QStringLiteral("Valor"), QStringLiteral("Baixar?"),
                          QStringLiteral("Histórico")});
    bancos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* lb = new QVBoxLayout(grupoBancos_);
    lb->addLayout(fb);
    lb->addLayout(botoesBanco);
    lb->addWidget(bancos_, 1);
    grupoBancos_->setVisible(bancario_);
    auto* lv = new QHBoxLayout(vista);
    lv->addLayout(fv);
    lv->addWidget(grupoBancos_, 1);

    // "A Prazo": the condition and its instalments.
    auto* prazo = new QWidget(this);
    parcelamento_ = new QComboBox(prazo);
    parcelamento_->setObjectName(QStringLiteral("Parcelamento"));
    parcelamento_->addItem(QString());
    parcelamento_->addItems(CondicoesPagamento(db_));
    parcelamento_->setEnabled(!lancada_);
    parcelas_ = listaPagto(prazo, "GridEntrad3", {QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    parcelas_->setEditTriggers(lancada_ ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    auto* lp = new QVBoxLayout(prazo);
    auto* fp = new QFormLayout;
    fp->addRow(QStringLiteral("Parcelamento"), parcelamento_);
    lp->addLayout(fp);
    lp->addWidget(parcelas_, 1);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl"));
    paginas_->addTab(vista, QStringLiteral("A Vista"));
    paginas_->addTab(prazo, QStringLiteral("A Prazo"));
    // A posted entry shows only the page of its own kind.
    if (lancada_) paginas_->setTabEnabled(cab.tipo == QLatin1String("V") ? kPaginaPrazo : kPaginaVista, false);

    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* corpo = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addLayout(totais);
    topo->addStretch();
    corpo->addLayout(topo);
    corpo->addWidget(paginas_, 1);
    corpo->addWidget(fechar, 0, Qt::AlignRight);
    resize(1000, 600);

    for (funcoes::EditorValor* e : {dinheiro_, chequeBom_, chequePre_, cartao_, ticket_, outros_})
        connect(e, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos3::gravarVista);
    connect(desconto_, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos3::gravarDesconto);
    connect(possuiNota_, &QCheckBox::toggled, this, [this](bool sim) {
        if (preenchendo_) return;
        executar([&] {
            AlterarCabecalho(db_, numero_, {{QStringLiteral("possui_nota"), sim ? QStringLiteral("S") : QStringLiteral("N")}});
        });
    });
    connect(paginas_, &QTabWidget::currentChanged, this, &TFrmEntradaProdutos3::paginaAlterada);
    connect(parcelamento_, &QComboBox::currentIndexChanged, this, &TFrmEntradaProdutos3::condicaoEscolhida);
    connect(parcelas_, &QTableWidget::itemChanged, this, &TFrmEntradaProdutos3::parcelaAlterada);
    connect(conta_, &QLineEdit::editingFinished, this, &TFrmEntradaProdutos3::contaDigitada);
    connect(incluirBanco_, &QPushButton::clicked, this, &TFrmEntradaProdutos3::IncluirBanco);
    connect(salvarBanco_, &QPushButton::clicked, this, &TFrmEntradaProdutos3::SalvarBanco);
    connect(abandonarBanco_, &QPushButton::clicked, this, &TFrmEntradaProdutos3::AbandonarBanco);
    connect(alterarBanco_, &QPushButton::clicked, this, &TFrmEntradaProdutos3::AlterarBanco);
    connect(excluirBanco_, &QPushButton::clicked, this, &TFrmEntradaProdutos3::ExcluirBanco);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), conta_);
    f6->setContext(Qt::WidgetShortcut);
    connect(f6, &QShortcut::activated, this, &TFrmEntradaProdutos3::PesquisarConta);

    Recarregar();
    modoBanco(false);
    // the amount paid is typed first: the cash (or the term's condition) takes the keys as it opens,
    // not the read-only Sub-Total
    if (!lancada_) (paginas_->currentIndex() == kPaginaPrazo ? static_cast<QWidget*>(parcelamento_) : dinheiro_)->setFocus();
}

funcoes::EditorValor* TFrmEntradaProdutos3::Campo(const char* nome) const
{
    return findChild<funcoes::EditorValor*>(QString::fromLatin1(nome));
}

void TFrmEntradaProdutos3::executar(const std::function<void()>& acao)
{
    ExecutarAcaoEntrada(acao);
    Recarregar();
}

void TFrmEntradaProdutos3::Recarregar()
{
    preenchendo_ = true;
    const Cabecalho c = LerCabecalho(db_, numero_);
    subTotal_->DefinirValor(c.subTotal);
    desconto_->DefinirValor(c.desconto);
    bonificacao_->DefinirValor(c.bonificacao);
    total_->DefinirValor(c.total);
    dinheiro_->DefinirValor(c.dinheiro);
    chequeBom_->DefinirValor(c.chequeBom);
    chequePre_->DefinirValor(c.chequePre);
    cartao_->DefinirValor(c.cartao);
    ticket_->DefinirValor(c.ticket);
    outros_->DefinirValor(c.outros);
    troco_->DefinirValor(c.tipo == QLatin1String("V") ? c.dinheiro + c.chequeBom + c.chequePre + c.cartao + c.ticket +
                                                            c.outros - c.total
                                                      : Currency());
    possuiNota_->setChecked(c.possuiNota == QLatin1String("S"));
    paginas_->setCurrentIndex(c.tipo == QLatin1String("V") ? kPaginaVista : kPaginaPrazo);
    const int i = parcelamento_->findText(CondicaoDaEntrada(db_, numero_), Qt::MatchFixedString);
    parcelamento_->setCurrentIndex(i < 0 ? 0 : i);

    const auto parcelas = LerParcelas(db_, numero_);
    parcelas_->setRowCount(static_cast<int>(parcelas.size()));
    for (int r = 0; r < parcelas_->rowCount(); ++r) {
        const Parcela& p = parcelas[static_cast<size_t>(r)];
        parcelas_->setItem(r, 0, celulaPagto(p.vencimento.toString(QStringLiteral("dd/MM/yyyy")), !lancada_));
        parcelas_->setItem(r, 1, celulaPagto(p.valor.roundABNT(2).toStringBR(2, true), !lancada_));
        parcelas_->item(r, 0)->setData(Qt::UserRole, p.pk);
    }
    const auto bancos = LerPagamentosBanco(db_, numero_);
    bancos_->setRowCount(static_cast<int>(bancos.size()));
    for (int r = 0; r < bancos_->rowCount(); ++r) {
        const PagamentoBanco& b = bancos[static_cast<size_t>(r)];
        const QString textos[] = {QString::number(b.codigoConta), b.nomeConta,
                                  b.dataCheque.toString(QStringLiteral("dd/MM/yyyy")), QString::number(b.cheque),
                                  b.valor.roundABNT(2).toStringBR(2, true), b.baixa ? QStringLiteral("S") : QStringLiteral("N"),
                                  b.historico};
        for (int k = 0; k < 7; ++k) bancos_->setItem(r, k, celulaPagto(textos[k], false));
        bancos_->item(r, 0)->setData(Qt::UserRole, b.pk);
    }
    preenchendo_ = false;
}

void TFrmEntradaProdutos3::paginaAlterada(int pagina)
{
    if (preenchendo_ || lancada_) return;
    executar([&] {
        DefinirTipoPagamento(db_, numero_, pagina == kPaginaPrazo);
    });
    (pagina == kPaginaPrazo ? static_cast<QWidget*>(parcelamento_) : dinheiro_)->setFocus();
}

void TFrmEntradaProdutos3::gravarVista()
{
    if (preenchendo_ || conferindo_ || lancada_ || paginas_->currentIndex() != kPaginaVista) return;
    if (!funcoes::ConferirValores({dinheiro_, chequeBom_, chequePre_, cartao_, ticket_, outros_})) return;
    const Cabecalho c = LerCabecalho(db_, numero_);
    const PagamentoVista p{dinheiro_->Valor(), chequeBom_->Valor(), chequePre_->Valor(),
                           cartao_->Valor(),   ticket_->Valor(),    outros_->Valor()};
    if (p.dinheiro == c.dinheiro && p.chequeBom == c.chequeBom && p.chequePre == c.chequePre && p.cartao == c.cartao &&
        p.ticket == c.ticket && p.outros == c.outros)
        return;
    // amounts each a column holds may make a change none does (a code read into two of them): the
    // fields are named before the write, instead of the server's numeric overflow
    troco_->DefinirValor(p.dinheiro + p.chequeBom + p.chequePre + p.cartao + p.ticket + p.outros - c.total);
    {
        // told once: the field it focuses is left by the one the clerk was in, which asks again
        const QScopedValueRollback<bool> conferindo(conferindo_, true);
        if (!funcoes::ConferirSoma(troco_, {dinheiro_, chequeBom_, chequePre_, cartao_, ticket_, outros_})) return;
    }
    executar([&] { GravarPagamentoVista(db_, numero_, p); });
}

void TFrmEntradaProdutos3::gravarDesconto()
{
    if (preenchendo_ || lancada_ || !funcoes::ConferirValores({desconto_})) return;
    const Currency d = desconto_->Valor();
    if (d == LerCabecalho(db_, numero_).desconto) return;
    executar([&] { DefinirDesconto(db_, numero_, d, cfg_, RatearDesconto(db_, ctx_.estacao)); });
}

void TFrmEntradaProdutos3::condicaoEscolhida(int indice)
{
    if (preenchendo_ || lancada_ || indice <= 0) return;
    const QString condicao = parcelamento_->itemText(indice);
    executar([&] { GerarParcelas(db_, numero_, condicao); });
}

void TFrmEntradaProdutos3::parcelaAlterada(QTableWidgetItem* celula)
{
    if (preenchendo_ || lancada_ || !celula) return;
    const int pk = parcelas_->item(celula->row(), 0)->data(Qt::UserRole).toInt();
    const QString texto = celula->text().trimmed();
    executar([&] {
        if (celula->column() == 0) {
            const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) throw EEntrada(QStringLiteral("Data inválida em \"Vencimento\" !"));
            AlterarVencimentoParcela(db_, numero_, pk, d);
        } else {
            const auto v = funcoes::LerValorDigitado(texto, 2);
            if (!v) throw EEntrada(QStringLiteral("Valor inválido em \"Valor\" !"));
            if (parcelas_->rowCount() == 1) throw EEntrada(kParcelasRestantes);
            AlterarValorParcela(db_, numero_, pk, *v);
        }
    });
}

void TFrmEntradaProdutos3::contaDigitada()
{
    if (lancada_ || !salvarBanco_->isEnabled()) return;
    const QString t = conta_->text().trimmed();
    if (t.isEmpty()) {
        nomeConta_->clear();
        return;
    }
    const QString nome = NomeConta(db_, t.toInt());
    if (nome.isEmpty()) {
        conta_->clear();
        nomeConta_->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        conta_->setFocus();
        return;
    }
    nomeConta_->setText(nome);
}

void TFrmEntradaProdutos3::PesquisarConta()
{
    if (lancada_ || !salvarBanco_->isEnabled()) return;
    if (const auto c = pesquisarConta_(this)) {
        conta_->setText(QString::number(*c));
        contaDigitada();
    }
}

void TFrmEntradaProdutos3::modoBanco(bool entrando)
{
    incluirBanco_->setEnabled(!entrando && !lancada_);
    alterarBanco_->setEnabled(!entrando && !lancada_);
    excluirBanco_->setEnabled(!entrando && !lancada_);
    salvarBanco_->setEnabled(entrando);
    abandonarBanco_->setEnabled(entrando);
    for (QWidget* w : std::initializer_list<QWidget*>{conta_, dataCheque_, cheque_, valorBanco_, baixa_, historico_})
        w->setEnabled(entrando);
    bancos_->setEnabled(!lancada_);
    if (!entrando) {
        pkBanco_ = 0;
        conta_->clear();
        nomeConta_->clear();
        cheque_->clear();
        valorBanco_->DefinirValor(Currency());
        baixa_->setChecked(true);
        historico_->clear();
    }
}

void TFrmEntradaProdutos3::IncluirBanco()
{
    if (!incluirBanco_->isEnabled()) return;
    modoBanco(true);
    salvarBanco_->setToolTip(QStringLiteral("Salvar inclusão do novo Registro"));
    abandonarBanco_->setToolTip(QStringLiteral("Abandonar inclusão do novo Registro"));
    conta_->setFocus();
}

void TFrmEntradaProdutos3::SalvarBanco()
{
    if (!salvarBanco_->isEnabled() || !funcoes::ConferirValores({valorBanco_})) return;
    PagamentoBanco b;
    b.pk = pkBanco_;
    b.codigoConta = conta_->text().trimmed().toInt();
    b.valor = valorBanco_->Valor();
    b.cheque = cheque_->text().trimmed().toLongLong();
    b.dataCheque = dataCheque_->date();
    b.baixa = baixa_->isChecked();
    b.historico = historico_->text();
    if (b.codigoConta > 0 && b.valor.isZero()) {
        funcoes::Alerta(kInformeValor);
        valorBanco_->setFocus();
        return;
    }
    if (!ExecutarAcaoEntrada([&] { SalvarPagamentoBanco(db_, numero_, b); })) {
        conta_->setFocus();
        return;
    }
    modoBanco(false);
    Recarregar();
}

void TFrmEntradaProdutos3::AbandonarBanco()
{
    modoBanco(false);
}

void TFrmEntradaProdutos3::AlterarBanco()
{
    const int r = bancos_->currentRow();
    if (r < 0) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
        return;
    }
    const int pk = bancos_->item(r, 0)->data(Qt::UserRole).toInt();
    for (const PagamentoBanco& b : LerPagamentosBanco(db_, numero_))
        if (b.pk == pk) {
            modoBanco(true);
            pkBanco_ = pk;
            conta_->setText(QString::number(b.codigoConta));
            nomeConta_->setText(b.nomeConta);
            if (b.dataCheque.isValid()) dataCheque_->setDate(b.dataCheque);
            cheque_->setText(b.cheque ? QString::number(b.cheque) : QString());
            valorBanco_->DefinirValor(b.valor);
            baixa_->setChecked(b.baixa);
            historico_->setText(b.historico);
            salvarBanco_->setToolTip(QStringLiteral("Salvar Alteração Do Registro Atual"));
            abandonarBanco_->setToolTip(QStringLiteral("Abandonar Alteração Do Registro Atual"));
            conta_->setFocus();
        }
}

void TFrmEntradaProdutos3::ExcluirBanco()
{
    const int r = bancos_->currentRow();
    if (r < 0) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    const int pk = bancos_->item(r, 0)->data(Qt::UserRole).toInt();
    executar([&] { ExcluirPagamentoBanco(db_, numero_, pk); });
}

void TFrmEntradaProdutos3::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmEntradaProdutos3::done(int r)
{
    if (!lancada_) {
        bool fica = false;
        ExecutarAcaoEntrada([&] {
            if (paginas_->currentIndex() == kPaginaPrazo) {
                if (bancario_) ExcluirPagamentosBanco(db_, numero_);
            } else {
                gravarVista();
                if (bancario_) {
                    const ConferenciaBancos c = ConferirBancos(db_, numero_);
                    if (c == ConferenciaBancos::Maior) {
                        funcoes::Alerta(kBancoMaiorQueTotal);
                        fica = true;
                    } else if (c == ConferenciaBancos::Menor) {
                        fica = !funcoes::Pergunta(kBancoMenorQueTotal);
                    }
                }
            }
        });
        if (fica) return;
    }
    QDialog::done(r);
}

}  // namespace Entrada
