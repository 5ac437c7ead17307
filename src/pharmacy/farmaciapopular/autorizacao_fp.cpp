/*
 * Asks the Farmácia Popular service to authorise a sale's medicines, then confirms the
 * authorisation and the delivery. Solicitar checks the request, takes its code from a counter row,
 * has an external program sign it, sends it and writes the answer into the same Solicitacao.
 * Confirmar takes that object once the sale has its number and makes two calls, the second only
 * when the first is accepted, then writes the coupon file and the farmacia_popular row. Both
 * compare an answer's identifiers with the request before treating it as accepted. After both
 * confirmation calls, a failed file or row becomes text in Confirmacao, not an exception.
 */
#include "pharmacy/farmaciapopular/autorizacao_fp.h"

#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "platform/gravacao_inteira.h"
#include "platform/settings.h"
#include "platform/validador.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>

namespace farmacia::popular {

namespace {

// Works on its own copy of the text and drops every occurrence of each listed character:
// "12.345/6-7" with "./-" gives "1234567".
QString sem(QString s, const char* caracteres)
{
    for (const char* c = caracteres; *c; ++c) s.remove(QLatin1Char(*c));
    return s;
}

QString numeroFP(const Decimal& d) { return d.toStringBR(2); }

// Rebuilds a medicine of the confirmation's answer as a new MedicamentoDTO holding just these two
// texts and six numbers. Confirmar sends the copies back in confirmarRecebimento, so a field left
// out here is not part of the delivery call.
ObjetoFP medicamentoResposta(const ObjetoFP& m)
{
    ObjetoFP n(QStringLiteral("MedicamentoDTO"));
    // With one argument texto and numero read a field; with two they set it on n, in place.
    for (const char* c : {"inAutorizacaoMedicamento", "coCodigoBarra"}) n.texto(QLatin1String(c), m.texto(QLatin1String(c)));
    for (const char* c : {"qtPrescrita", "qtSolicitada", "qtAutorizada", "vlPrecoVenda", "vlPrecoSubsidiadoMS",
                          "vlPrecoSubsidiadoPaciente"})
        n.numero(QLatin1String(c), m.numero(QLatin1String(c)));
    return n;
}

// Appends to the caller's list. Confirmar uses it twice, for the medicines as answered and again
// for the copies sent with the delivery, so both blocks of the dialog text have the same layout.
void linhasMedicamento(QStringList& t, const ObjetoFP& m)
{
    t << QStringLiteral("in autorizacao medicamento") + m.texto(QStringLiteral("inAutorizacaoMedicamento"))
      << QStringLiteral("codigo de barra") + m.texto(QStringLiteral("coCodigoBarra"))
      << QStringLiteral("qt. prescrita : ") + numeroFP(m.numero(QStringLiteral("qtPrescrita")))
      << QStringLiteral("qt. solicitada : ") + numeroFP(m.numero(QStringLiteral("qtSolicitada")))
      << QStringLiteral("qtautorizada : ") + numeroFP(m.numero(QStringLiteral("qtAutorizada")))
      << QStringLiteral("vl preco venda: ") + numeroFP(m.numero(QStringLiteral("vlPrecoVenda")))
      << QStringLiteral("vl. preco sub. ims.:") + numeroFP(m.numero(QStringLiteral("vlPrecoSubsidiadoMS")))
      << QStringLiteral("vl. preco paciente: ") + numeroFP(m.numero(QStringLiteral("vlPrecoSubsidiadoPaciente")));
}

// The issuer's CNPJ is kept per station and store. Its punctuation is stripped because the same
// bare value goes both to the signature program and into nuCnpj.
QString emitenteCnpj(QSqlDatabase db, int estacao, int loja)
{
    return sem(funcoes::ValorSQL(QStringLiteral("SELECT emitente_cnpj FROM parametros_nota WHERE estacao = :pE AND loja = :pL"),
                                 {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}}, db)
                   .toString(),
               "./-");
}

QString estrelas() { return QString(47, QLatin1Char('*')); }

// An answer names the request it is for; one for another request (a reply crossed on the way, or
// kept by something between) is never taken as this one's. Empty fields say nothing.
QString outraSolicitacao(const ObjetoFP& resposta, const Solicitacao& s)
{
    // The return value is the foreign code itself, so callers can quote it, and an empty result
    // means no conflict. With "15" sent, an answer of "14" returns "14", while " 15 " or a blank
    // field returns empty.
    const QString co = resposta.texto(QStringLiteral("coSolicitacaoFarmacia")).trimmed();
    if (!co.isEmpty() && co != s.coSolicitacao) return co;
    return {};
}

// The request's answer refused when it is another request's: its code, or a medicine of another
// bar code at an item's place (the figures are applied by place).
void conferirResposta(const ObjetoFP& r, const Solicitacao& s)
{
    // Solicitar runs this before it copies anything from the answer, so a throw leaves the items'
    // figures and autorizada as they were.
    if (const QString co = outraSolicitacao(r, s); !co.isEmpty())
        throw EServicoFP(QStringLiteral("A resposta do Farmácia Popular é de outra solicitação (%1; enviada: %2): nada foi "
                                        "autorizado. Solicite novamente.")
                             .arg(co, s.coSolicitacao));
    const QList<ObjetoFP> meds = r.lista(QStringLiteral("arrMedicamentoDTO"));
    // Compares place by place up to the shorter of the two lists, the same bounds Solicitar uses
    // when it applies the figures.
    for (qsizetype k = 0; k < s.itens.size() && k < meds.size(); ++k) {
        const QString codigo = meds[k].texto(QStringLiteral("coCodigoBarra")).trimmed();
        // A blank bar code in the answer passes, as a blank request code does; only a different,
        // filled one is refused.
        if (!codigo.isEmpty() && codigo != s.itens[k].codigoBarra.trimmed())
            throw EServicoFP(QStringLiteral("A resposta do Farmácia Popular traz o medicamento %1 no lugar de %2 da solicitação %3: "
                                            "nada foi autorizado. Solicite novamente.")
                                 .arg(codigo, s.itens[k].codigoBarra.trimmed(), s.coSolicitacao));
    }
}

}  // namespace

// Gives back every refusal instead of stopping at the first, and an empty list when the date is
// accepted. Solicitar reaches it through RecusasSolicitacao.
QStringList RecusasDataReceita(const QDate& receita, const QDate& hoje)
{
    QStringList r;
    if (!receita.isValid())
        r << QStringLiteral("O Campo Data da Prescrição é de preenchimento Obrigatório para Vendas no Programa Farmacia Popular!");
    // The limit is inclusive: a prescription exactly 180 days old passes and one of 181 days is
    // refused. An invalid date is tested again here so that it collects both messages.
    if (!receita.isValid() || receita < hoje.addDays(-180)) r << QStringLiteral("A Data da Receita não pode Superar 180 Dias!");
    return r;
}

// Gathers the date, doctor and item refusals in one list so that the cashier can correct them all
// at once; Solicitar joins them into a single exception text.
QStringList RecusasSolicitacao(const Solicitacao& s, const QDate& hoje)
{
    QStringList r = RecusasDataReceita(s.dataReceita, hoje);
    static const QRegularExpression uf(QStringLiteral("^[A-Z]{2}$"));
    // A CRM of "0" counts as no doctor. The state is looked at only when there is a CRM, so a
    // missing doctor gives one message, not two.
    if (s.crm.trimmed().isEmpty() || s.crm.trimmed() == QLatin1String("0"))
        r << QStringLiteral("Informe o médico da receita (com o CRM) para vender pelo Programa Farmácia Popular.");
    else if (!uf.match(s.ufCrm.trimmed().toUpper()).hasMatch())
        r << QStringLiteral("O médico da receita não tem a UF do CRM no Cadastro de Médicos: informe-a para vender pelo Programa "
                            "Farmácia Popular.");
    for (const ItemSolicitacao& i : s.itens) {
        // Messages name the product as the sale shows it and fall back to the bar code when the
        // name is blank.
        const QString nome = i.nome.trimmed().isEmpty() ? i.codigoBarra : i.nome.trimmed();
        // Written as "not greater than zero" so that zero and negative quantities are both
        // refused. An item lacking both quantities gets two messages.
        if (!(i.prescrita > Decimal()))
            r << QStringLiteral("Informe a quantidade prescrita na receita (posologia) do produto %1.").arg(nome);
        if (!(i.comprimidos > Decimal()))
            r << QStringLiteral("Informe a quantidade de comprimidos dispensados do produto %1.").arg(nome);
    }
    return r;
}

// Blocks the calling thread while the program runs: up to 10 seconds for it to start and up to 60
// for it to finish. Solicitar puts the returned text in dnaEstacao.
QString AssinaturaEstacao(const QString& cpf, const QString& cnpj, const QString& crm, const QString& uf, const QDate& receita)
{
    const QString programa = platform::Settings::value(QStringLiteral("Farmacia"), QStringLiteral("FPProgramaAssinatura")).toString();
    // A relative setting is resolved against the application's own folder, not the current
    // directory, which may differ according to how the application was started.
    const QString caminho = QFileInfo(programa).isAbsolute() ? programa : QDir(QCoreApplication::applicationDirPath()).filePath(programa);
    QProcess p;
    // Standard error is merged into standard output, so whatever the program writes to either
    // becomes part of the returned text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(QFileInfo(caminho).absolutePath());
    // The arguments go as a list, without a shell, so blanks in a value need no quoting. Their
    // order is part of the program's interface: CPF, CNPJ, CRM, state, then the date as
    // day/month/year.
    p.start(caminho, {QStringLiteral("--solicitacao"), cpf, cnpj, crm, uf, receita.toString(QStringLiteral("dd/MM/yyyy"))});
    if (programa.isEmpty() || !p.waitForStarted(10000)) throw EServicoFP(QStringLiteral("Could not execute command line!"));
    // Closing the input lets a program that reads it see its end instead of waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}

// The first request of a store inserts its row and gets "1", the next one gets "2", and so on.
// Each store counts on its own.
QString ProximoCodigoSolicitacao(QSqlDatabase db, int loja)
{
    QString codigo;
    funcoes::EmTransacao(db, [&] {
        // Increment and read are a single statement, so two stations asking at once cannot be
        // given the same number, as they could with a SELECT followed by an UPDATE.
        codigo = funcoes::ValorSQL(QStringLiteral("INSERT INTO farmacia_popular_contador (loja, ultimo) VALUES (:pL, 1) "
                                                  "ON CONFLICT (loja) DO UPDATE SET ultimo = farmacia_popular_contador.ultimo + 1 "
                                                  "RETURNING ultimo"),
                                   {{QStringLiteral(":pL"), loja}}, db)
                     .toString();
    });
    return codigo;
}

// The order matters: credentials, patient, items and the request's completeness are checked before
// a code is taken from the counter, and the signature is made before the service is called. A
// failure at any of these steps throws with nothing sent. The answer is written into s, which
// Confirmar later reads.
void Solicitar(QSqlDatabase db, ClienteFP& cliente, Solicitacao& s, const QDate& hoje,
               const std::function<void(const Solicitacao&)>& enviando)
{
    const CredenciaisFP cred = LerCredenciais(db, s.estacao, s.loja, s.codigoVendedor);
    const QString cpf = sem(s.cpfPaciente, "./-").trimmed();
    // ValidarCPF answers with a text, and an empty one means the CPF is accepted. The punctuation
    // is removed first, and this same cleaned value is signed and sent.
    if (!VIRaValidador::ValidarCPF(cpf).isEmpty())
        throw EServicoFP(QStringLiteral("Para Solicitar um medicamento Pelo Programa Farmacia popular o CPF do Paciente é Obrigatório"));
    if (s.itens.isEmpty()) throw EServicoFP(QStringLiteral("Nenhum Produto incluido Está marcado como Participante do Programa Farmacia popular"));
    // an incomplete request is never sent: the programme would refuse it, or authorise nothing
    if (const QStringList recusas = RecusasSolicitacao(s, hoje); !recusas.isEmpty())
        throw EServicoFP(recusas.join(QStringLiteral("\r")));
    // Only the production endpoint gets the store's real CNPJ; homologation carries the one from
    // the settings.
    const QString cnpj = cliente.Endereco().producao ? emitenteCnpj(db, s.estacao, s.loja) : CnpjTeste();
    // A code already in s is kept, so repeating the request with the same object, after a failed
    // call for instance, sends the same code and uses up no new number.
    if (s.coSolicitacao.isEmpty()) s.coSolicitacao = ProximoCodigoSolicitacao(db, s.loja);
    QList<ObjetoFP> meds;
    // The price sent is per unit of the line: a valorFp of 30.00 with a qtd of 2 goes as 15.00. A
    // zero qtd sends a zero price, which avoids the division. The quantity asked for is
    // comprimidos, the units dispensed, not qtd.
    for (const ItemSolicitacao& i : s.itens)
        meds << ObjetoFP(QStringLiteral("MedicamentoDTO"))
                    .texto(QStringLiteral("coCodigoBarra"), i.codigoBarra)
                    .numero(QStringLiteral("qtPrescrita"), i.prescrita)
                    .numero(QStringLiteral("qtSolicitada"), i.comprimidos)
                    .numero(QStringLiteral("vlPrecoVenda"), i.qtd.isZero() ? Decimal() : i.valorFp / i.qtd);
    // The signature program runs while this object is being built, with the same CPF, CNPJ, CRM,
    // state and date that fill the fields below; changing how one of them is cleaned must be done
    // in both places. The prescription has a date only, so a fixed time of 01:00 completes it.
    const ObjetoFP pedido = ObjetoFP(QStringLiteral("SolicitacaoDTO"))
                                .lista(QStringLiteral("arrMedicamentoDTO"), meds)
                                .texto(QStringLiteral("coSolicitacaoFarmacia"), s.coSolicitacao)
                                .texto(QStringLiteral("dnaEstacao"), AssinaturaEstacao(cpf, cnpj, s.crm.trimmed(), s.ufCrm.trimmed(), s.dataReceita))
                                .dataHora(QStringLiteral("dtEmissaoReceita"), QDateTime(s.dataReceita, QTime(1, 0)))
                                .texto(QStringLiteral("nuCnpj"), cnpj)
                                .texto(QStringLiteral("nuCpf"), cpf)
                                .texto(QStringLiteral("nuCrm"), s.crm.trimmed())
                                .texto(QStringLiteral("sgUfCrm"), s.ufCrm.trimmed());
    // Comes after the checks, the counter and the signature, so a failure in those never reports a
    // request as sent. It comes before the call because a lost answer does not prove that the
    // service got nothing.
    if (enviando) enviando(s);
    const ObjetoFP r = cliente.Chamar(QStringLiteral("executarSolicitacao"), pedido, cred);
    // Has to precede the assignments below: the figures are applied by position and would
    // otherwise land on the wrong items.
    conferirResposta(r, s);
    QStringList texto;
    const QString codigo = r.texto(QStringLiteral("inAutorizacaoSolicitacao"));
    // Only the exact code "00S" authorises. The flag is assigned on every answer, so a refusal
    // also clears a true left by an earlier request with the same object.
    s.autorizada = codigo == QLatin1String("00S");
    if (!s.autorizada) {
        texto << QStringLiteral("Codigo retornado : ") + codigo + QStringLiteral("\rMensagem         : ") +
                     r.texto(QStringLiteral("descMensagemErro")) + QStringLiteral("\rNr. autorizacao  : ") +
                     r.texto(QStringLiteral("nuAutorizacao"));
    } else {
        s.statusSolicitacao = r.texto(QStringLiteral("descMensagemErro"));
        s.nuAutorizacao = r.texto(QStringLiteral("nuAutorizacao"));
    }
    const QList<ObjetoFP> resposta = r.lista(QStringLiteral("arrMedicamentoDTO"));
    // Runs for refused requests too, since the answer may tell item by item what was wrong. Items
    // beyond the end of the answer's list keep the values they had.
    for (qsizetype k = 0; k < s.itens.size() && k < resposta.size(); ++k) {
        ItemSolicitacao& i = s.itens[k];
        const ObjetoFP& m = resposta[k];
        i.valorPaciente = m.numero(QStringLiteral("vlPrecoSubsidiadoPaciente"));
        i.valorDatasus = m.numero(QStringLiteral("vlPrecoSubsidiadoMS"));
        i.codigoMedicamento = m.texto(QStringLiteral("inAutorizacaoMedicamento"));
        // Each item has its own status, independent of the request's code. Only the first four
        // characters count, so any code beginning with "00SM" is pre-authorised whatever follows
        // it.
        i.autorizacao = i.codigoMedicamento.left(4) == QLatin1String("00SM") ? QStringLiteral("Pré Autorizado")
                                                                           : QStringLiteral("Não Autorizado");
        texto << QStringLiteral("Código de barra: ") + i.codigoBarra
              << QStringLiteral("Medicamento : ") + i.codigoMedicamento
              << QStringLiteral("Qtd. Prescrita : %1 Qtd. Solicitada : %2 Qtd. Autorizada : %3")
                     .arg(numeroFP(m.numero(QStringLiteral("qtPrescrita"))), numeroFP(m.numero(QStringLiteral("qtSolicitada"))),
                          numeroFP(m.numero(QStringLiteral("qtAutorizada"))))
              << QStringLiteral("Preco venda: %1 Preco Sub. imS.:%2 Preco Paciente: %3")
                     .arg(numeroFP(m.numero(QStringLiteral("vlPrecoVenda"))), numeroFP(i.valorDatasus), numeroFP(i.valorPaciente))
              << QString(40, QLatin1Char('-'));
    }
    s.texto = texto.join(QStringLiteral("\r\n"));
}

// A refused confirmation is a normal return with confirmada false and the reason in texto, whereas
// an exception from LerCredenciais or from either service call passes on to the caller. The text
// grows in t step by step, so a refusal still shows all that had been answered up to then.
Confirmacao Confirmar(QSqlDatabase db, ClienteFP& cliente, const Solicitacao& s, int numeroVenda, const QDate& hoje)
{
    Confirmacao c;
    // A sale without an authorised request returns the default result, with no service call and no
    // text.
    if (!s.autorizada) return c;
    const CredenciaisFP cred = LerCredenciais(db, s.estacao, s.loja, s.codigoVendedor);
    // The sale's number serves as the coupon number in both calls and is stored as numero_cupom,
    // by which EstornarFP finds the sale again.
    const QString cupom = QString::number(numeroVenda);
    QStringList t;
    t << estrelas() << QStringLiteral("*   EnviAR CONFIRMAÇÃO PARA O WEBSERVICE!!!!  *") << estrelas() << QString();
    const ObjetoFP conf = cliente.Chamar(QStringLiteral("confirmarAutorizacao"),
                                         ObjetoFP(QStringLiteral("ConfirmacaoDTO"))
                                             .texto(QStringLiteral("coSolicitacaoFarmacia"), s.coSolicitacao)
                                             .texto(QStringLiteral("nuAutorizacao"), s.nuAutorizacao)
                                             .texto(QStringLiteral("nuCupomFiscal"), cupom),
                                         cred);
    t << QStringLiteral(" coSolicitacaoFarmacia    : ") + conf.texto(QStringLiteral("coSolicitacaoFarmacia"))
      << QStringLiteral(" descMensagemErro         : ") + conf.texto(QStringLiteral("descMensagemErro"))
      << QStringLiteral(" nAutorizacaoSolicitacao : ") + conf.texto(QStringLiteral("inAutorizacaoSolicitacao"))
      << QStringLiteral("  noPessoa                 : ") + conf.texto(QStringLiteral("noPessoa"))
      << QStringLiteral("  nuAutorizacao            : ") + conf.texto(QStringLiteral("nuAutorizacao"))
      << QStringLiteral("  nuCupomFiscal            : ") + conf.texto(QStringLiteral("nuCupomFiscal"))
      << QStringLiteral(" statusConfirmacao        : ") + conf.texto(QStringLiteral("statusConfirmacao")) << QString();
    QList<ObjetoFP> meds;
    // Each medicine is taken twice: as a reduced copy for the delivery call and as lines for the
    // dialog.
    for (const ObjetoFP& m : conf.lista(QStringLiteral("arrMedicamentoDTO"))) {
        meds << medicamentoResposta(m);
        linhasMedicamento(t, m);
    }
    const QString codigo = conf.texto(QStringLiteral("inAutorizacaoSolicitacao"));
    // a confirmation answered for another request or authorisation confirms nothing of this sale
    const QString outra = outraSolicitacao(conf, s);
    const QString autorizacao = conf.texto(QStringLiteral("nuAutorizacao")).trimmed();
    // As with the request code, a blank authorisation number is no conflict; only a filled,
    // different one is.
    const bool outraAutorizacao = !autorizacao.isEmpty() && autorizacao != s.nuAutorizacao.trimmed();
    if (!outra.isEmpty())
        t << QStringLiteral("ERRO: a resposta da confirmação é de outra solicitação (%1; enviada: %2).").arg(outra, s.coSolicitacao);
    else if (outraAutorizacao)
        t << QStringLiteral("ERRO: a resposta da confirmação é de outra autorização (%1; confirmada: %2).")
                 .arg(autorizacao, s.nuAutorizacao.trimmed());
    // Confirmed means that both identifiers agree and the code is "00A" or "01A". Otherwise the
    // method ends here, before confirmarRecebimento, and no file or row is written.
    if (!outra.isEmpty() || outraAutorizacao || (codigo != QLatin1String("00A") && codigo != QLatin1String("01A"))) {
        t << QStringLiteral("ERRO: Solicitação não Confirmada!");
        c.texto = t.join(QStringLiteral("\r\n"));
        return c;
    }
    t << estrelas() << QStringLiteral("*      DADOS DO RETORNO DO WEBSERVICE!!!!     *") << estrelas() << QString()
      << QStringLiteral("Código de solicitação : ") + conf.texto(QStringLiteral("coSolicitacaoFarmacia"))
      << QStringLiteral("Data de Confirmação   : ") + hoje.toString(QStringLiteral("dd/MM/yy"))
      << QStringLiteral("Status da Confirmação : ") + conf.texto(QStringLiteral("statusConfirmacao"))
      << QStringLiteral("Cupom Fiscal          : ") + conf.texto(QStringLiteral("nuCupomFiscal"))
      << QStringLiteral("Mensagem de Erro      : ") + conf.texto(QStringLiteral("descMensagemErro"))
      << QStringLiteral("Nome do paciente      : ") + conf.texto(QStringLiteral("noPessoa"));
    // The delivery repeats the medicines as the confirmation returned them, under the
    // authorisation number held in s and the same coupon number.
    const ObjetoFP rec = cliente.Chamar(QStringLiteral("confirmarRecebimento"),
                                        ObjetoFP(QStringLiteral("RecebimentoDTO"))
                                            .lista(QStringLiteral("arrMedicamentoDTO"), meds)
                                            .texto(QStringLiteral("nuAutorizacao"), s.nuAutorizacao)
                                            .texto(QStringLiteral("nuCupomFiscal"), cupom),
                                        cred);
    for (const ObjetoFP& m : meds) {
        t << QString(40, QLatin1Char('-')) << QStringLiteral("Confirmação Recebimento") << QString(40, QLatin1Char('-'));
        linhasMedicamento(t, m);
    }
    t << rec.texto(QStringLiteral("mensagemRetorno")) << rec.texto(QStringLiteral("codigoRetorno"))
      << rec.texto(QStringLiteral("statusRecebimento"));
    // Set once both calls have returned. The file and row steps below report through their own
    // error texts and never take it back.
    c.confirmada = true;
    c.texto = t.join(QStringLiteral("\r\n"));
    c.cupom = LinhasCupomVinculado(rec.texto(QStringLiteral("cupomVinculado")));
    // An answer without a linked coupon ends here, before the file and the row; confirmada and
    // texto are already filled.
    if (c.cupom.isEmpty()) return c;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so whoever
    // reads the station's coupon never finds it half written.
    QSaveFile f(ArquivoCupomFP(s.estacao));
    bool gravado = false;
    if (f.open(QIODevice::WriteOnly)) {
        f.write(c.cupom.join(QStringLiteral("\r\n")).toUtf8());
        // The order counts: commit runs only if TudoNoDisco returns true. Otherwise the temporary
        // file is discarded and an earlier coupon stays in place.
        gravado = platform::TudoNoDisco(f) && f.commit();
    }
    // A failed file does not stop the method; the row is still recorded and the lines stay in
    // c.cupom.
    if (!gravado)
        c.erroCupom = QStringLiteral("Cupom vinculado do Farmácia Popular: ") + platform::MensagemNaoGravado(f.fileName());
    // The service has already confirmed the sale by now, so a database failure is turned into
    // erroRegistro. If it left as an exception, the caller would lose the confirmation's text and
    // the coupon lines.
    try {
        // a row whose commit's answer was lost is read back by its key: the sale is not told as unrecorded
        int pk = 0;
        // The first function writes and the second tells whether the write stands. They share pk
        // by reference, so the check looks for exactly the row that was inserted.
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                QSqlQuery q(db);
                // The authorisation number stored is the one in the delivery's answer, and
                // EstornarFP later sends this column to reverse the sale.
                funcoes::Executa(q,
                                 QStringLiteral("INSERT INTO farmacia_popular (numero_cupom, autorizada, data_emissao, cpf_paciente, "
                                                "numero_autorizacao, cupom_vinculado) VALUES (:pN, 'S', :pD, :pCPF, :pA, :pC) "
                                                "RETURNING pk"),
                                 {{QStringLiteral(":pN"), numeroVenda},
                                  {QStringLiteral(":pD"), hoje},
                                  {QStringLiteral(":pCPF"), sem(s.cpfPaciente, "./-").trimmed()},
                                  {QStringLiteral(":pA"), rec.texto(QStringLiteral("nuAutorizacao"))},
                                  {QStringLiteral(":pC"), c.cupom.join(QStringLiteral("\r\n"))}});
                pk = q.next() ? q.value(0).toInt() : 0;
            },
            [&] {
                // A pk of 0 means the insert gave no key, so there is nothing to look up and the
                // row counts as not written.
                return pk > 0 && funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular WHERE pk = :pPK"),
                                                   {{QStringLiteral(":pPK"), pk}}, db)
                                         .toInt() == 1;
            });
    } catch (const std::exception& e) {
        // a row that may stand is never told unrecorded
        c.erroRegistro = funcoes::MensagemFalhaGravacao(
            e,
            QStringLiteral("A venda %1 foi autorizada pelo Farmácia Popular, mas o registro da autorização não foi gravado: %2")
                .arg(numeroVenda)
                .arg(funcoes::MensagemErroUsuario(e)),
            {QStringLiteral("o registro da autorização da venda %1 era gravado").arg(numeroVenda),
             QStringLiteral("ele foi gravado"), QStringLiteral("as autorizações do Farmácia Popular da venda"),
             QStringLiteral("registrá-la de novo"),
             QStringLiteral("A venda foi autorizada pelo Farmácia Popular (autorização %1).")
                 .arg(rec.texto(QStringLiteral("nuAutorizacao")))});
    }
    return c;
}

}  // namespace farmacia::popular
