// The instalment plans ("Fichário De Parcelas"): up to 36 day offsets, the description generated
// from them as the plan's key. The sale payment reads the offsets by position, so a plan with a
// blank day between two filled ones is refused instead of stored.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

namespace registries {

namespace {

// Turns 36 day fields into a plan's key and keeps the two in step while the user types. Each
// change to a `parcN` field rebuilds the description from the whole array; saving checks for gaps,
// rebuilds the description once more and then looks for another plan with the same key. Fields are
// numbered from 1 and the array from 0, so parc1 is element 0.
QString colunaParcela(int i) { return QStringLiteral("parc%1").arg(i); }

// Null, empty or non-numeric text becomes 0, which the functions below treat as a blank day.
std::array<int, 36> diasDoPlano(const ControladorRegistro& c)
{
    std::array<int, 36> d{};
    for (int i = 0; i < 36; ++i) d[static_cast<size_t>(i)] = c.Valor(colunaParcela(i + 1)).toString().toInt();
    return d;
}

}  // namespace

// Days 0, 30, 60 give "ENT", then "ENT/ 30", then "ENT/ 30/ 60", and at last "ENT/ 30/ 60 DIAS";
// 30 alone gives "30 DIAS", and all zeros give just "ENT". Blank days after the first are skipped,
// so 0, 0, 30 and 0, 30 share one description; the gap check keeps such a plan from being saved.
QString DescricaoParcelas(const std::array<int, 36>& dias)
{
    QString t = dias[0] < 1 ? QStringLiteral("ENT") : QString::number(dias[0]);
    for (size_t i = 1; i < dias.size(); ++i)
        if (dias[i] > 0) t = t.trimmed() + QStringLiteral("/ ") + QString::number(dias[i]);
    if (t.trimmed() != QLatin1String("ENT")) t += QStringLiteral(" DIAS");
    return t.trimmed();
}

// The first day may be zero, since the description has its own word for that, so the scan starts
// at the second. Trailing blanks are no gap. For 0, 30, 0, 90 the blank at index 2 has 90 after
// it, and the result is 3, matching field parc3.
std::optional<int> LacunaParcelas(const std::array<int, 36>& dias)
{
    for (size_t i = 1; i < dias.size(); ++i)
        if (dias[i] <= 0)
            for (size_t j = i + 1; j < dias.size(); ++j)
                if (dias[j] > 0) return static_cast<int>(i + 1);
    return std::nullopt;
}

RegistroDeclaracao CadastroParcelas()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmFicharioParcelas"), QStringLiteral("Fichário De Parcelas"),
                                      QStringLiteral("parcelas"), QStringLiteral("descricao"));
    d.chaveDigitada = true;
    d.avisoInicio = QStringLiteral("Início De Arquivo !");
    d.avisoFim = QStringLiteral("Fim De Arquivo !");
    d.focoInclusao = d.focoAlteracao = QStringLiteral("parc1");
    d.colunasPesquisa = {QStringLiteral("descricao")};
    d.colunasGrade = {{QStringLiteral("descricao"), QStringLiteral("Descrição Parcelas")}};
    CampoDeclarado descricao = CampoTexto(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    descricao.somenteLeitura = true;
    d.campos = {descricao};
    for (int i = 1; i <= 36; ++i) {
        CampoDeclarado c = CampoNumero(colunaParcela(i), QStringLiteral("%1º").arg(i), Editor::Inteiro);
        c.limite = 3;
        d.campos.append(c);
    }
    d.aoIncluir = [](ControladorRegistro& c) {
        for (int i = 1; i <= 36; ++i) c.SetValor(colunaParcela(i), 0);
        c.SetValor(QStringLiteral("descricao"), DescricaoParcelas({}));
    };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        // Only day fields pass, so the `descricao` set below does not start another rebuild.
        if (!coluna.startsWith(QLatin1String("parc"))) return;
        c.SetValor(QStringLiteral("descricao"), DescricaoParcelas(diasDoPlano(c)));
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        const auto dias = diasDoPlano(c);
        // Blank fields are stored as 0. `dias` was read earlier but already holds 0 for them, so
        // the checks below see the same plan.
        for (int i = 1; i <= 36; ++i)
            if (c.Valor(colunaParcela(i)).isNull() || c.Texto(colunaParcela(i)).isEmpty())
                c.SetValor(colunaParcela(i), 0);
        if (const auto lacuna = LacunaParcelas(dias))
            return Recusa{QStringLiteral("O %1º dia está em branco e há dias depois dele: preencha os dias em "
                                         "sequência, sem intervalo.")
                              .arg(*lacuna),
                          colunaParcela(*lacuna)};
        const QString descricao = DescricaoParcelas(dias);
        c.SetValor(QStringLiteral("descricao"), descricao);
        // A plan whose days still give its original key skips the query, which would otherwise
        // find the plan's own row and refuse the save.
        if (descricao != c.ValorOriginal(QStringLiteral("descricao")).toString().trimmed() &&
            funcoes::ValorSQL(QStringLiteral("SELECT descricao FROM parcelas WHERE descricao = :nDesc"),
                              {{QStringLiteral(":nDesc"), descricao}}, c.Banco())
                .isValid())
            return Recusa{QStringLiteral("Este Tipo De Parcelamento Já Foi Cadastrado !"), QStringLiteral("parc1")};
        return std::nullopt;
    };
    return d;
}

}  // namespace registries
